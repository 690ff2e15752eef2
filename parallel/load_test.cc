// How the threads' share of the processors is read, and what the default
// number of threads makes of it stretch by stretch.

#include "parallel/load.h"

#include <optional>
#include <vector>

#include "gtest/gtest.h"

namespace {

using parallel::parse_schedstat;
using parallel::Stopwatch;
using parallel::ThreadTimes;
using parallel::Turns;

TEST(Schedstat, Parsed) {
  struct Case {
    const char* text;
    std::optional<uint64_t> ran, waited;
  } cases[] = {
      {"4105534 33554686 2\n", 4105534, 33554686},
      {"0 0 0\n", 0, 0},
      {"18446744073709551615 7 1", UINT64_MAX, 7},
      {"", {}, {}},
      {"12 34\n", {}, {}},
      {"12 x 3\n", {}, {}},
      {"-1 2 3\n", {}, {}},
      {"1,2,3\n", {}, {}},
  };
  for (const Case& c : cases) {
    std::optional<ThreadTimes> got = parse_schedstat(c.text);
    ASSERT_EQ(got.has_value(), c.ran.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(got->ran, *c.ran) << c.text;
      EXPECT_EQ(got->waited, *c.waited) << c.text;
    }
  }
}

// The waits of the threads over a stretch, from what the reader gives at
// its start and at its end.
TEST(Stopwatch, ThreadsWaitingOnAverage) {
  struct Case {
    const char* name;
    std::optional<uint64_t> before, after;
    uint64_t start_ns, end_ns;
    std::optional<double> waiting;
  } cases[] = {
      {"no wait", 500, 500, 1000, 5000, 0.0},
      {"one thread waiting all along", 0, 4000, 1000, 5000, 1.0},
      {"two threads, half the time each", 100, 4100, 0, 4000, 1.0},
      {"a quarter", 0, 1000, 0, 4000, 0.25},
      {"unreadable at the start", {}, 100, 0, 4000, {}},
      {"unreadable at the end", 100, {}, 0, 4000, {}},
      {"no time passed", 0, 0, 4000, 4000, {}},
      {"the figures went back", 900, 100, 0, 4000, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::optional<uint64_t>> reads = {c.before, c.after};
    size_t next = 0;
    Stopwatch watch([&] { return reads[next++]; });
    watch.start(c.start_ns);
    std::optional<double> got = watch.waiting(c.end_ns);
    ASSERT_EQ(got.has_value(), c.waiting.has_value()) << c.name;
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.waiting) << c.name;
    }
  }
}

// Each row a sequence of stretches: how many threads answered one and how
// many of them waited for a processor on average (-1: unknown), and
// whether the next is answered by the threads.
TEST(Turns, StretchByStretch) {
  struct Stretch {
    unsigned threads;
    double waiting;
    bool threads_next;
  };
  struct Case {
    const char* name;
    std::vector<Stretch> stretches;
  } cases[] = {
      {"a quiet machine", {{1, -1, true}, {2, 0.0, true}, {2, 0.1, true}, {2, 0.49, true}}},
      {"waits of a quarter of the threads are too many: the next alone", {{2, 0.5, false}}},
      {"just under a quarter: the threads go on", {{2, 0.4999, true}, {4, 0.9999, true}}},
      {"a quarter of four threads", {{4, 1.0, false}}},
      {"a busy machine: alone for 1, 2, 4, 8 stretches between tries",
       {{2, 1.0, false},
        {1, 0.0, true},
        {2, 1.0, false},
        {1, 0.0, false},
        {1, 0.0, true},
        {2, 1.0, false},
        {1, 0.0, false},
        {1, 0.0, false},
        {1, 0.0, false},
        {1, 0.0, true}}},
      {"alone and waiting even so: alone longer",
       {{2, 1.0, false}, {1, 0.3, false}, {1, 0.3, false}, {1, 0.0, false}, {1, 0.0, true}}},
      {"a quiet try starts the count again",
       {{2, 1.0, false}, {1, 0.0, true}, {2, 0.0, true}, {2, 1.0, false}, {1, 0.0, true}}},
      {"a busy machine with nothing known of the stretches alone",
       {{2, 1.0, false}, {1, -1, true}}},
      {"no more than sixteen stretches alone", {}},
  };
  // The last row: found busy again and again, the stretches alone stop
  // growing at sixteen.
  std::vector<Stretch>& capped = cases[std::size(cases) - 1].stretches;
  for (unsigned alone : {1u, 2u, 4u, 8u, 16u, 16u}) {
    capped.push_back({2, 1.0, false});
    for (unsigned i = 1; i < alone; ++i) capped.push_back({1, 0.0, false});
    capped.push_back({1, 0.0, true});
  }
  for (const Case& c : cases) {
    Turns turns;
    for (size_t i = 0; i < c.stretches.size(); ++i) {
      const Stretch& s = c.stretches[i];
      std::optional<double> waiting;
      if (s.waiting >= 0) waiting = s.waiting;
      EXPECT_EQ(turns.next(s.threads, waiting), s.threads_next) << c.name << ", stretch " << i + 1;
    }
  }
}

}  // namespace
