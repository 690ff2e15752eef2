#include "parallel/load.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string>

namespace parallel {
namespace {

// The threads pay where they answer this much more a second than one
// thread alone: less is within what stretches differ by anyway.
constexpr double kQuicker = 0.05;
// A processor's worth of time free, near enough.
constexpr double kRoom = 0.75;
// Threads that wait this share of a stretch for a processor, each on
// average, lose more to the waits than they gain (a chunk held up in a
// thread that does not run holds up every answer after it).
constexpr double kWaiting = 0.25;

// The number at the start of `text`, blanks before it skipped, and the
// text after it.
std::optional<uint64_t> take_number(std::string_view& text) {
  while (!text.empty() && text[0] == ' ') text.remove_prefix(1);
  uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return value;
}

}  // namespace

std::optional<uint64_t> parse_schedstat(std::string_view text) {
  std::optional<uint64_t> ran = take_number(text);
  std::optional<uint64_t> waited = ran ? take_number(text) : std::nullopt;
  std::optional<uint64_t> slices = waited ? take_number(text) : std::nullopt;
  if (!slices || (!text.empty() && text != "\n")) return std::nullopt;
  return waited;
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
    std::optional<uint64_t> one = file ? parse_schedstat(*file) : std::nullopt;
    all = all && one;
    if (one) waited += *one;
  }
  ::closedir(tasks);
  if (!all) return std::nullopt;
  return waited;
}

std::optional<Ticks> parse_stat(std::string_view text, const std::vector<int>& cpus) {
  Ticks sum;
  bool found = false;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // "cpuN", not the line of all processors ("cpu ").
    if (!line.starts_with("cpu") || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
    line.remove_prefix(3);
    std::optional<uint64_t> cpu = take_number(line);
    if (!cpu || std::find(cpus.begin(), cpus.end(), static_cast<int>(*cpu)) == cpus.end()) {
      continue;
    }
    // user nice system idle iowait irq softirq steal (guest and
    // guest_nice are counted in user and nice already).
    uint64_t field[8];
    for (uint64_t& f : field) {
      std::optional<uint64_t> n = take_number(line);
      if (!n) return std::nullopt;
      f = *n;
    }
    sum.free += field[1] + field[3] + field[4];
    for (uint64_t f : field) sum.all += f;
    ++sum.cpus;
    found = true;
  }
  if (!found) return std::nullopt;
  return sum;
}

std::optional<Ticks> read_ticks() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return std::nullopt;
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  }
  int fd;
  while ((fd = ::open("/proc/stat", O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
  }
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    // The processors' lines come first; the rest is not wanted.
    if (text.find("\nintr") != std::string::npos) break;
  }
  ::close(fd);
  return parse_stat(text, cpus);
}

std::optional<double> free_processors(const Ticks& before, const Ticks& after) {
  if (after.cpus == 0 || after.cpus != before.cpus || after.all < before.all ||
      after.free < before.free) {
    return std::nullopt;
  }
  uint64_t each = (after.all - before.all) / after.cpus;
  if (each < kEnoughTicks) return std::nullopt;
  return static_cast<double>(after.free - before.free) / static_cast<double>(each);
}

bool Turns::next(unsigned threads, double rate, std::optional<double> waiting,
                 std::optional<double> free) {
  if (threads > 1) {
    bool waited = waiting && *waiting >= kWaiting * threads;
    bool slower = alone_rate_ > 0 && rate <= alone_rate_ * (1 + kQuicker);
    waiting_ = waited || slower;
    return !waiting_;
  }
  alone_rate_ = rate;
  if (waiting_ && free && *free >= kRoom) waiting_ = false;
  return !waiting_;
}

}  // namespace parallel
