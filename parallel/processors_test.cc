// The CPU quota of a cgroup, read from /proc/self/cgroup, /proc/self/
// mountinfo and the cgroup's files as each layout has them.

#include "parallel/processors.h"

#include <map>
#include <string>

#include "gtest/gtest.h"

namespace {

using parallel::cpu_quota;

// A cgroup v2 machine: the unified hierarchy at /sys/fs/cgroup.
constexpr const char* kV2Mounts =
    "24 30 0:22 / /proc rw,nosuid,nodev,noexec,relatime shared:13 - proc proc rw\n"
    "29 30 0:26 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:9 - cgroup2 cgroup2 "
    "rw,nsdelegate,memory_recursiveprot\n";
// A cgroup v1 machine: cpu and cpuacct mounted together, memory apart.
constexpr const char* kV1Mounts =
    "30 25 0:26 / /sys/fs/cgroup ro,nosuid,nodev,noexec shared:9 - tmpfs tmpfs ro,mode=755\n"
    "35 30 0:31 / /sys/fs/cgroup/cpu,cpuacct rw,nosuid,nodev,noexec,relatime shared:16 - "
    "cgroup cgroup rw,cpu,cpuacct\n"
    "36 30 0:32 / /sys/fs/cgroup/memory rw,nosuid,nodev,noexec,relatime shared:17 - cgroup "
    "cgroup rw,memory\n";

// One layout to check: the text given as /proc/self/cgroup and /proc/self/mountinfo, the cgroup
// files by path, and the quota cpu_quota must return for them.
struct Case {
  const char* name;
  // Lines of "0::<path>" for v2 or "<id>:<controllers>:<path>" for v1; an empty string means the
  // process is in no cgroup.
  const char* cgroup;
  // A std::string rather than const char*, so that a case can append a line to kV1Mounts, as the
  // case with v1 and v2 together does.
  std::string mountinfo;
  // Keyed by the full path: the mount point, the cgroup's directory and the file name. A path
  // missing here reads as unreadable, which counts as no quota at that level.
  std::map<std::string, std::string> files;
  // Processors rounded up, or 0 for no quota: 150000 over 100000 gives 2, and the largest int64
  // quota over 100000 is capped at 1 << 20.
  unsigned quota;
};

TEST(CpuQuota, EveryLayout) {
  // In the case with a blank, mountinfo writes the blank as \040, so the lookup succeeds only if
  // the mount point is unescaped to "my cgroup" first.
  const Case cases[] = {
      {"v2 without a limit",
       "0::/user.slice\n",
       kV2Mounts,
       {{"/sys/fs/cgroup/user.slice/cpu.max", "max 100000\n"}},
       0},
      {"v2, one and a half processors",
       "0::/job\n",
       kV2Mounts,
       {{"/sys/fs/cgroup/job/cpu.max", "150000 100000\n"}},
       2},
      {"v2, exactly two",
       "0::/job\n",
       kV2Mounts,
       {{"/sys/fs/cgroup/job/cpu.max", "200000 100000\n"}},
       2},
      {"v2, a quota on a cgroup above",
       "0::/kube/pod7/box\n",
       kV2Mounts,
       {{"/sys/fs/cgroup/kube/pod7/box/cpu.max", "max 100000\n"},
        {"/sys/fs/cgroup/kube/pod7/cpu.max", "100000 100000\n"},
        {"/sys/fs/cgroup/kube/cpu.max", "400000 100000\n"}},
       1},
      {"v2, a container whose cgroup is mounted as the root",
       "0::/system.slice/docker-ab12.scope\n",
       "41 39 0:26 /system.slice/docker-ab12.scope /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 "
       "rw\n",
       {{"/sys/fs/cgroup/cpu.max", "50000 100000\n"}},
       1},
      {"v2, no cpu.max at the root", "0::/\n", kV2Mounts, {}, 0},
      {"v2, a quota at the root of the hierarchy only",
       "0::/\n",
       kV2Mounts,
       {{"/sys/fs/cgroup/cpu.max", "300000 100000\n"}},
       3},
      {"v2, a quota near the largest number",
       "0::/job\n",
       kV2Mounts,
       {{"/sys/fs/cgroup/job/cpu.max", "9223372036854775807 100000\n"}},
       1 << 20},
      {"v1, a quota at the root of the hierarchy only",
       "4:cpu,cpuacct:/\n",
       kV1Mounts,
       {{"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "200000\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
       2},
      {"v1 without a limit",
       "12:memory:/x\n4:cpu,cpuacct:/x\n",
       kV1Mounts,
       {{"/sys/fs/cgroup/cpu,cpuacct/x/cpu.cfs_quota_us", "-1\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/x/cpu.cfs_period_us", "100000\n"}},
       0},
      {"v1, one and a half processors",
       "4:cpu,cpuacct:/docker/abc\n",
       kV1Mounts,
       {{"/sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_quota_us", "150000\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_period_us", "100000\n"}},
       2},
      {"v1, a quota on a cgroup above",
       "4:cpu,cpuacct:/a/b\n",
       kV1Mounts,
       {{"/sys/fs/cgroup/cpu,cpuacct/a/b/cpu.cfs_quota_us", "-1\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/a/b/cpu.cfs_period_us", "100000\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/a/cpu.cfs_quota_us", "300000\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/a/cpu.cfs_period_us", "100000\n"}},
       3},
      {"v1 and v2 together: the smaller",
       "4:cpu,cpuacct:/x\n0::/y\n",
       std::string(kV1Mounts) + "50 30 0:40 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n",
       {{"/sys/fs/cgroup/cpu,cpuacct/x/cpu.cfs_quota_us", "400000\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/x/cpu.cfs_period_us", "100000\n"},
        {"/sys/fs/cgroup/unified/y/cpu.max", "250000 100000\n"}},
       3},
      {"a mount point with a blank",
       "0::/a\n",
       "29 30 0:26 / /sys/fs/my\\040cgroup rw - cgroup2 cgroup2 rw\n",
       {{"/sys/fs/my cgroup/a/cpu.max", "100000 100000\n"}},
       1},
      {"unreadable or garbled files",
       "0::/a\n",
       kV2Mounts,
       {{"/sys/fs/cgroup/a/cpu.max", "lots 100000\n"}},
       0},
      {"no cgroup at all", "", "", {}, 0},
  };
  // EXPECT_EQ rather than ASSERT_EQ, so that every failing case is reported, each tagged with its
  // name.
  for (const Case& c : cases) {
    // Serves reads from the case's files only, so no real /proc or cgroup file is opened.
    auto read = [&](const std::string& path) -> std::optional<std::string> {
      auto found = c.files.find(path);
      if (found == c.files.end()) return std::nullopt;
      return found->second;
    };
    // In the case with a quota above, the walk reads box (max, so 0), pod7 (1), kube (4) and
    // /sys/fs/cgroup (absent, so 0). Because smaller ignores the zeros, the result is 1.
    EXPECT_EQ(cpu_quota(c.cgroup, c.mountinfo, read), c.quota) << c.name;
  }
}

}  // namespace
