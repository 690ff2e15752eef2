// What the default number of threads reads of the machine, and what it
// makes of a run's stretches.

#include "parallel/load.h"

#include <optional>
#include <vector>

#include "gtest/gtest.h"

namespace {

using parallel::free_processors;
using parallel::parse_stat;
using parallel::Ticks;
using parallel::Turns;

// A /proc/stat sample: the "cpu " line of all processors, which parse_stat skips; cpu0 and cpu1
// with ten fields, whose last two (guest, guest_nice) are not summed; cpu2 with only eight; then
// the intr and ctxt lines. For cpu0, free is nice 20 + idle 400 + iowait 5 = 425, and all is the
// first eight fields, 561.
constexpr const char* kStat =
    "cpu  465327 593313 699294 217277 810 0 956 0 0 0\n"
    "cpu0 100 20 30 400 5 1 2 3 0 0\n"
    "cpu1 1000 2000 3000 4000 50 10 20 30 7 8\n"
    "cpu2 1 2 3 4 5 6 7 8\n"
    "intr 123456 0 0 0\n"
    "ctxt 987654\n";

TEST(Stat, TicksOfTheProcessorsThisProcessMayUse) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> cpus;
    std::optional<Ticks> ticks;
  } cases[] = {
      {"one processor: nice, idle and iowait are free", kStat, {0}, Ticks{425, 561, 1}},
      {"two of three, guest time not counted again", kStat, {0, 1}, Ticks{6475, 10671, 2}},
      {"a processor not listed counts nothing", kStat, {0, 7}, Ticks{425, 561, 1}},
      {"the line of all processors is not one of them", kStat, {}, std::nullopt},
      {"none of the processors listed", kStat, {5}, std::nullopt},
      {"a line cut short", "cpu0 1 2 3\n", {0}, std::nullopt},
      {"garbled", "cpu0 1 x 3 4 5 6 7 8\n", {0}, std::nullopt},
      {"no line feed at the end", "cpu3 1 2 3 4 5 6 7 8", {3}, Ticks{11, 36, 1}},
      {"empty", "", {0}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<Ticks> got = parse_stat(c.text, c.cpus);
    // An assert rather than an expect, so that an empty c.ticks is never dereferenced below.
    ASSERT_EQ(got.has_value(), c.ticks.has_value()) << c.name;
    if (got) {
      EXPECT_EQ(got->free, c.ticks->free) << c.name;
      EXPECT_EQ(got->all, c.ticks->all) << c.name;
      EXPECT_EQ(got->cpus, c.ticks->cpus) << c.name;
    }
  }
}

// Each row traces free_processors: the all-tick difference is split over the processors, then free
// ticks are divided by that share. For "a quarter of one", 40 / 2 = 20 ticks each and 5 / 20 =
// 0.25. For "too few ticks yet", 5 / 2 = 2 is below kEnoughTicks.
TEST(Stat, FreeProcessorsBetweenTwoReadings) {
  struct Case {
    const char* name;
    Ticks before, after;
    std::optional<double> free;
  } cases[] = {
      {"two processors, one idle", {0, 0, 2}, {10, 20, 2}, 1.0},
      {"two busy", {5, 100, 2}, {5, 140, 2}, 0.0},
      {"a quarter of one", {0, 0, 2}, {5, 40, 2}, 0.25},
      {"too few ticks yet", {0, 0, 2}, {4, 5, 2}, std::nullopt},
      {"just enough", {0, 0, 2}, {3, 6, 2}, 1.0},
      {"a third of one", {0, 0, 1}, {1, 3, 1}, 1.0 / 3},
      {"the figures went back", {10, 100, 2}, {5, 200, 2}, std::nullopt},
      {"other processors", {0, 0, 2}, {10, 40, 3}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<double> got = free_processors(c.before, c.after);
    ASSERT_EQ(got.has_value(), c.free.has_value()) << c.name;
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.free) << c.name;
    }
  }
}

// Only the second of exactly three numbers is returned. A largest-uint64 first field still parses.
// "-1" fails because from_chars into an unsigned type rejects the sign. "12 34\n" fails at the
// third number, and a fourth number leaves text after the third.
TEST(Schedstat, WaitOfAThread) {
  struct Case {
    const char* text;
    std::optional<uint64_t> waited;
  } cases[] = {
      {"4105534 33554686 2\n", 33554686},
      {"0 0 0\n", 0},
      {"18446744073709551615 7 1", 7},
      {"", {}},
      {"12 34\n", {}},
      {"12 x 3\n", {}},
      {"-1 2 3\n", {}},
      {"1 2 3 4\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parallel::parse_schedstat(c.text), c.waited) << c.text;
}

// Each row a sequence of stretches: answered alone (1) or by so many
// threads, at what rate, with how many of the threads waiting for a
// processor on average (-1: not known), with how many processors' worth
// of time free since the threads were last found no quicker (-1: not
// known), and whether the next is answered with the threads.
TEST(Turns, StretchByStretch) {
  struct Stretch {
    unsigned threads;
    double rate;
    double waiting;
    double free;
    bool threads_next;
  };
  // In "waiting a quarter of the time each", 0.5 >= 0.25 * 2 sends the next stretch alone even at
  // triple the rate. In "against the last stretch alone", 1.5 is measured against the latest alone
  // rate: 2.0 first, then 1.0.
  struct Case {
    const char* name;
    std::vector<Stretch> stretches;
  } cases[] = {
      {"quicker and seldom waiting: the threads go on",
       {{1, 1.0, -1, -1, true}, {2, 1.5, 0.1, -1, true}, {2, 1.06, -1, -1, true}}},
      {"no more than a twentieth quicker is no quicker",
       {{1, 1.0, -1, -1, true}, {2, 1.05, 0, -1, false}}},
      {"just quicker", {{1, 1.0, -1, -1, true}, {2, 1.0501, 0, -1, true}}},
      {"waiting a quarter of the time each: alone, however quick",
       {{1, 1.0, -1, -1, true}, {2, 3.0, 0.5, -1, false}}},
      {"a little less", {{1, 1.0, -1, -1, true}, {2, 3.0, 0.4999, -1, true}}},
      {"a quarter of four threads", {{1, 1.0, -1, -1, true}, {4, 3.0, 1.0, -1, false}}},
      {"no quicker: alone until a processor is free for them",
       {{1, 1.0, -1, -1, true},
        {2, 0.9, 0, -1, false},
        {1, 1.0, -1, -1, false},
        {1, 1.0, -1, 0.2, false},
        {1, 1.0, -1, 0.7499, false},
        {1, 1.0, -1, 0.75, true},
        {2, 1.5, 0, -1, true}}},
      {"against the last stretch alone",
       {{1, 2.0, -1, -1, true},
        {2, 1.5, 0, -1, false},
        {1, 1.0, -1, 1.0, true},
        {2, 1.5, 0, -1, true}}},
      {"slower later: alone again",
       {{1, 1.0, -1, -1, true}, {2, 1.5, 0, -1, true}, {2, 0.8, 0, -1, false}}},
      {"the first stretch alone tries the threads", {{1, 5.0, -1, -1, true}}},
  };
  // A fresh Turns for each case, since the last alone rate and the waiting state carry from
  // stretch to stretch.
  for (const Case& c : cases) {
    Turns turns;
    for (size_t i = 0; i < c.stretches.size(); ++i) {
      const Stretch& s = c.stretches[i];
      // A -1 in the table becomes an empty optional, as next() is given when the figure is not
      // known.
      std::optional<double> waiting, free;
      if (s.waiting >= 0) waiting = s.waiting;
      if (s.free >= 0) free = s.free;
      EXPECT_EQ(turns.next(s.threads, s.rate, waiting, free), s.threads_next)
          << c.name << ", stretch " << i + 1;
    }
  }
}

}  // namespace
