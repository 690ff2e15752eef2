// How many processors the program may use: the ones it may run on, and
// its CPU quota.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace parallel {

// Reads a whole file: its bytes, or nothing where it cannot be read.
using ReadFile = std::function<std::optional<std::string>(const std::string& path)>;

// The CPU quota of the cgroup a process is in, in processors rounded up,
// or 0 where it has none: from /proc/self/cgroup (`cgroup`) and
// /proc/self/mountinfo (`mountinfo`), with cgroup v2's cpu.max or v1's
// cpu.cfs_quota_us and cpu.cfs_period_us read through `read` from the
// cgroup and each cgroup above it (the smallest quota counts).
unsigned cpu_quota(std::string_view cgroup, std::string_view mountinfo, const ReadFile& read);

// The default number of threads: the processors this process may run on
// (sched_getaffinity), capped by its cgroup's CPU quota; at least 1.
unsigned default_threads();

}  // namespace parallel
