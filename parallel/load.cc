#include "parallel/load.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>

namespace parallel {
namespace {

// The number at the start of `text`, and the text after it and one blank.
std::optional<uint64_t> take_number(std::string_view& text) {
  uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  if (!text.empty() && text[0] != ' ' && text[0] != '\n') return std::nullopt;
  if (!text.empty()) text.remove_prefix(1);
  return value;
}

// A stretch in which the threads waited for a processor this much, in
// threads waiting on average per thread answering, is one they lose more
// in than they gain.
constexpr double kWaitingThreads = 0.25;

}  // namespace

std::optional<ThreadTimes> parse_schedstat(std::string_view text) {
  std::optional<uint64_t> ran = take_number(text);
  std::optional<uint64_t> waited = ran ? take_number(text) : std::nullopt;
  std::optional<uint64_t> slices = waited ? take_number(text) : std::nullopt;
  if (!slices) return std::nullopt;
  return ThreadTimes{*ran, *waited};
}

namespace {

// The whole of a small file, or nothing.
std::optional<std::string_view> small_file(const char* path, char* text, size_t size) {
  int fd;
  while ((fd = ::open(path, O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
  }
  if (fd < 0) return std::nullopt;
  ssize_t n;
  while ((n = ::read(fd, text, size)) < 0 && errno == EINTR) {
  }
  ::close(fd);
  if (n <= 0) return std::nullopt;
  return std::string_view(text, static_cast<size_t>(n));
}

}  // namespace

std::optional<uint64_t> read_waited() {
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return std::nullopt;
  uint64_t waited = 0;
  bool all = true;
  while (dirent* entry = ::readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%.20s/schedstat", entry->d_name);
    char text[128];
    std::optional<std::string_view> file = small_file(path, text, sizeof text);
    std::optional<ThreadTimes> times = file ? parse_schedstat(*file) : std::nullopt;
    // A thread that ended meanwhile has no file left; one that cannot be
    // read otherwise makes the figure unknown.
    if (!times) {
      all = all && !file && errno == ENOENT;
      continue;
    }
    waited += times->waited;
  }
  ::closedir(tasks);
  if (!all) return std::nullopt;
  return waited;
}

void Stopwatch::start(uint64_t now_ns) {
  waited_ = read_();
  start_ns_ = now_ns;
}

std::optional<double> Stopwatch::waiting(uint64_t now_ns) const {
  if (!waited_ || now_ns <= start_ns_) return std::nullopt;
  std::optional<uint64_t> now = read_();
  if (!now || *now < *waited_) return std::nullopt;
  return static_cast<double>(*now - *waited_) / static_cast<double>(now_ns - start_ns_);
}

bool Turns::next(unsigned threads, std::optional<double> waiting) {
  bool waited = waiting && *waiting >= kWaitingThreads * threads;
  if (threads > 1) {
    // Unknown counts as quiet, as it did before anything could be read.
    if (!waited) {
      backoff_ = 1;
      return true;
    }
    alone_left_ = backoff_ - 1;
    backoff_ = std::min(2 * backoff_, kMostAlone);
    return false;
  }
  // Alone, and waiting for a processor even so: alone a while longer.
  if (waited) alone_left_ = std::max(alone_left_, backoff_);
  if (alone_left_ == 0) return true;
  --alone_left_;
  return false;
}

}  // namespace parallel
