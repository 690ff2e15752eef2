#include "parallel/processors.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <vector>

namespace parallel {
namespace {

// The fields of a line separated by `separator`.
std::vector<std::string_view> fields(std::string_view line, char separator) {
  std::vector<std::string_view> out;
  for (;;) {
    size_t at = line.find(separator);
    out.push_back(line.substr(0, at));
    if (at == std::string_view::npos) return out;
    line.remove_prefix(at + 1);
  }
}

// Each line of `text`, given to `each` until it returns true.
template <class Each>
void lines(std::string_view text, Each each) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    if (each(text.substr(0, end))) return;
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

// A path of mountinfo, its blanks and other bytes written as \ooo.
std::string unescaped(std::string_view path) {
  std::string out;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '\\' && i + 3 < path.size()) {
      int code = 0;
      bool octal = true;
      for (size_t j = 1; j <= 3; ++j) {
        octal = octal && path[i + j] >= '0' && path[i + j] <= '7';
        code = code * 8 + (path[i + j] - '0');
      }
      if (octal) {
        out += static_cast<char>(code);
        i += 3;
        continue;
      }
    }
    out += path[i];
  }
  return out;
}

bool has(std::string_view list, std::string_view item) {
  for (std::string_view f : fields(list, ',')) {
    if (f == item) return true;
  }
  return false;
}

std::optional<int64_t> number(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Processors from a quota and a period: rounded up, 0 for none.
unsigned processors(int64_t quota, int64_t period) {
  if (quota <= 0 || period <= 0) return 0;
  // Rounded up without quota + period - 1, which overflows for a quota
  // near the largest value.
  int64_t n = quota / period + (quota % period != 0);
  return static_cast<unsigned>(std::min<int64_t>(n, 1 << 20));
}

// The smaller of two quotas, 0 being none.
unsigned smaller(unsigned a, unsigned b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return std::min(a, b);
}

// The directory of cgroup `path` under the hierarchy mounted at
// `mount_point` from `root`, or "" where the cgroup is not below it.
std::string directory(std::string_view path, std::string_view root, std::string_view mount_point) {
  if (root != "/") {
    if (path.substr(0, root.size()) != root) return "";
    path.remove_prefix(root.size());
    if (!path.empty() && path[0] != '/') return "";
  }
  std::string dir(mount_point);
  if (path != "/") dir += path;
  return dir;
}

// The quota of the cgroup at `dir` and of each one above it, up to the
// mount point, read by `quota_at`.
template <class QuotaAt>
unsigned up_the_tree(std::string dir, std::string_view mount_point, QuotaAt quota_at) {
  unsigned found = 0;
  for (;;) {
    found = smaller(found, quota_at(dir));
    if (dir.size() <= mount_point.size()) return found;
    dir.resize(dir.rfind('/'));
    if (dir.size() < mount_point.size()) return found;
  }
}

}  // namespace

unsigned cpu_quota(std::string_view cgroup, std::string_view mountinfo, const ReadFile& read) {
  // The cgroup of each hierarchy: v2 as "0::<path>", v1 as
  // "<id>:<controllers>:<path>".
  std::string v2_path, v1_path;
  bool in_v2 = false, in_v1 = false;
  lines(cgroup, [&](std::string_view line) {
    std::vector<std::string_view> f = fields(line, ':');
    if (f.size() < 3) return false;
    std::string_view path = line.substr(f[0].size() + f[1].size() + 2);
    if (f[0] == "0" && f[1].empty()) {
      v2_path = path;
      in_v2 = true;
    } else if (has(f[1], "cpu")) {
      v1_path = path;
      in_v1 = true;
    }
    return false;
  });
  unsigned quota = 0;
  lines(mountinfo, [&](std::string_view line) {
    size_t dash = line.find(" - ");
    if (dash == std::string_view::npos) return false;
    std::vector<std::string_view> mount = fields(line.substr(0, dash), ' ');
    std::vector<std::string_view> fs = fields(line.substr(dash + 3), ' ');
    if (mount.size() < 5 || fs.size() < 3) return false;
    std::string root = unescaped(mount[3]);
    std::string point = unescaped(mount[4]);
    if (fs[0] == "cgroup2" && in_v2) {
      std::string dir = directory(v2_path, root, point);
      if (dir.empty()) return false;
      quota = smaller(quota, up_the_tree(dir, point, [&](const std::string& at) -> unsigned {
                        std::optional<std::string> max = read(at + "/cpu.max");
                        if (!max) return 0;
                        std::vector<std::string_view> f = fields(*max, ' ');
                        if (f.size() < 2 || f[0] == "max") return 0;
                        std::optional<int64_t> q = number(f[0]), period = number(f[1]);
                        return q && period ? processors(*q, *period) : 0;
                      }));
    } else if (fs[0] == "cgroup" && in_v1 && has(fs[2], "cpu")) {
      std::string dir = directory(v1_path, root, point);
      if (dir.empty()) return false;
      quota = smaller(quota, up_the_tree(dir, point, [&](const std::string& at) -> unsigned {
                        std::optional<std::string> q = read(at + "/cpu.cfs_quota_us");
                        std::optional<std::string> period = read(at + "/cpu.cfs_period_us");
                        if (!q || !period) return 0;
                        std::optional<int64_t> qn = number(*q), pn = number(*period);
                        return qn && pn ? processors(*qn, *pn) : 0;
                      }));
    }
    return false;
  });
  return quota;
}

namespace {

std::optional<std::string> read_file(const std::string& path) {
  int fd;
  while ((fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
  }
  if (fd < 0) return std::nullopt;
  if (fd <= STDERR_FILENO) {
    // Standard output or error is closed: not in its place, where other
    // threads write.
    int above = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    if (above < 0) return std::nullopt;
    fd = above;
  }
  std::string text;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      if (n < 0) return std::nullopt;
      return text;
    }
    text.append(buf, static_cast<size_t>(n));
  }
}

}  // namespace

unsigned default_threads() {
  unsigned n = 1;
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    n = static_cast<unsigned>(CPU_COUNT(&set));
  }
  std::optional<std::string> cgroup = read_file("/proc/self/cgroup");
  std::optional<std::string> mountinfo = read_file("/proc/self/mountinfo");
  if (cgroup && mountinfo) {
    unsigned quota = cpu_quota(*cgroup, *mountinfo, read_file);
    if (quota > 0) n = std::min(n, quota);
  }
  return std::max(n, 1u);
}

}  // namespace parallel
