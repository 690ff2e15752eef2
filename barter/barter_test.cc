#include <cstdint>
#include <random>

#include "gtest/gtest.h"
#include "kernels/trade.h"
#include "testing/run.h"

namespace {

using io::Trade;

using testing_run::Case;
using testing_run::expect_answers;
using testing_run::Outcome;
using testing_run::run;
using testing_run::Session;

TEST(Barter, Answers) {
  const Case cases[] = {
      {"4 3\n10 3\n100 5\n7 2\n5 5\n", "5\n14\n124\n13\n6\n"},
      {"0 2 1 2 -7 3", "0\n1\n-7\n"},
      // n below k is n itself, whatever k is.
      {"-5 -3 3 9223372036854775807 -9223372036854775808 1", "-5\n3\n-9223372036854775808\n"},
      {"1099511627776 2\n", "2199023255551\n"},
      {"9223372036854775806 9223372036854775806", "9223372036854775807\n"},
      {"", ""},
      {" \r\n\t", ""},
      {"4 3\r\n10 3\r\n", "5\n14\n"},
      // An odd count of numbers: the lone one is not answered.
      {"4 3\n10", "5\n",
       "barter: -:2: pair 2: the input ends after its first number, which is not answered\n"},
      {"4\n3", "5\n"},    // the last number without a line end
      {"- 5 3", "-5\n"},  // blanks between sign and digits belong to the number
      {"-\t\n 5 +  3", "-5\n"},
      {"010 3", "14\n"},  // leading zeros are decimal
      // The same forms among others, each ended before the input ends.
      {"- 5 3\n+ 10 3\n-\t\n 4 +  3\n0000000000000000000000000010 3\n18446744073709551620 3\n",
       "-5\n14\n-4\n14\n5\n"},
      // Stops at the first byte where a number cannot begin, and says so.
      {"0x10 3", "",  // reads 0, then stops at the x
       "barter: -:1: pair 1: stopped at 'x': not a number; the rest is not read\n"},
      {"4 3,10 3", "5\n", "barter: -:1: stopped at ',': not a number; the rest is not read\n"},
      {"4 3 x 10 3", "5\n", "barter: -:1: stopped at 'x': not a number; the rest is not read\n"},
      {"--5 3", "",
       "barter: -:1: stopped at '-' followed by '-': not a number; the rest is not read\n"},
      {"- ", "", "barter: -:1: stopped at '-' followed by the end of the input: not a number\n"},
      {"18446744073709551620 3", "5\n"},                                      // 2^64 + 4 wraps to 4
      {"9223372036854775808 9223372036854775807", "-9223372036854775808\n"},  // 2^63 reads as -2^63
      {"-9223372036854775808 2", "-9223372036854775808\n"},
      {"12345678901234567890123 5", "6008894903597323773\n"},
  };
  expect_answers("barter", cases);
}

TEST(Barter, BadPairsStopAfterEarlierAnswers) {
  const Outcome cases[] = {
      {"5\n14\n", "barter: -:1: pair 3: trade size 1 is less than 2\n", 1},
      {"5\n14\n", "barter: -:1: pair 3: trade size 0 is less than 2\n", 1},
      {"5\n14\n", "barter: -:1: pair 3: trade size -4 is less than 2\n", 1},
      {"5\n14\n", "barter: -:1: pair 3: total is beyond the signed 64-bit range\n", 1},
  };
  const char* third[] = {"1 1", "0 0", "-3 -4", "9223372036854775807 2"};
  for (int i = 0; i < 4; ++i) {
    std::string input = std::string("4 3 10 3 ") + third[i] + " 7 2\n";
    EXPECT_EQ(run("barter", input), cases[i]) << input;
  }
}

// Pairs are taken a batch at a time; a bad pair in the middle of a batch is
// still reported on its own line, after the answers to the pairs before it.
TEST(Barter, BadPairInsideALongInputIsReportedOnItsLine) {
  for (int bad : {1, 2, 100, 128, 129, 300}) {
    for (const char* pair : {"5 1", "9223372036854775807 2"}) {
      std::string input, answers;
      for (int line = 1; line <= 400; ++line) {
        input += line == bad ? std::string(pair) + "\n" : "10 3\n";
        if (line < bad) answers += "14\n";
      }
      std::string error = "barter: -:" + std::to_string(bad) + ": pair " + std::to_string(bad) +
                          (pair[2] == '1' ? ": trade size 1 is less than 2\n"
                                          : ": total is beyond the signed 64-bit range\n");
      EXPECT_EQ(run("barter", input), (Outcome{answers, error, 1})) << bad << pair;
    }
  }
}

// Pairs with a sign apart from its digits between plain ones, many times
// over: the answers of every pair, in order, whichever way each is read.
TEST(Barter, SignsApartAmongPlainPairs) {
  std::string input, answers;
  for (int i = 0; i < 1000; ++i) {
    input += i % 3 ? "- 7 3\n10 + 3\n" : "10 3\n";
    answers += i % 3 ? "-7\n14\n" : "14\n";
  }
  EXPECT_EQ(run("barter", input), (Outcome{answers, "", 0}));
}

TEST(Barter, LargestTotals) {
  // 2^62 with k = 2 totals 2^63 - 1, the largest value; one more unit
  // does not fit.
  EXPECT_EQ(run("barter", "4611686018427387904 2\n").out, "9223372036854775807\n");
  EXPECT_EQ(run("barter", "4611686018427387905 2\n").status, 1);
}

TEST(Barter, AnswersEachPairAsItArrives) {
  Session barter("barter");
  barter.send("4 3\n");
  EXPECT_EQ(barter.line(), "5\n");
  barter.send("10 ");
  barter.send("3\n");
  EXPECT_EQ(barter.line(), "14\n");
  barter.send("100 5");  // the 5 may go on: no answer until it ends
  barter.send(" ");
  EXPECT_EQ(barter.line(), "124\n");
  EXPECT_EQ(barter.close(), (Outcome{"", "", 0}));
}

// The trading itself, one trade at a time, with the checks the closed form
// has to agree with.
Trade trade_by_trade(int64_t n, int64_t k, int64_t& total) {
  int64_t current = n;
  total = n;
  if (current < k) return Trade::ok;
  if (k < 2) return Trade::size_below_2;
  while (current >= k) {
    int64_t q = current / k;
    if (__builtin_add_overflow(total, q, &total)) return Trade::overflow;
    current = q + current % k;
  }
  return Trade::ok;
}

void expect_same(int64_t n, int64_t k) {
  int64_t want = 0;
  int64_t got = 0;
  Trade want_result = trade_by_trade(n, k, want);
  Trade got_result = io::trade_total(n, k, got);
  ASSERT_EQ(got_result, want_result) << n << " " << k;
  if (want_result == Trade::ok) {
    ASSERT_EQ(got, want) << n << " " << k;
  }
}

TEST(TradeTotal, EqualsTradingOnEverySmallPair) {
  for (int64_t n = -50; n <= 2000; ++n) {
    for (int64_t k = -5; k <= 60; ++k) expect_same(n, k);
  }
}

TEST(TradeTotal, EqualsTradingOnLargePairs) {
  constexpr int64_t kMax = INT64_MAX;
  std::mt19937_64 random(20240611);
  std::uniform_int_distribution<int64_t> any(INT64_MIN, kMax);
  std::uniform_int_distribution<int64_t> small(-3, 1000);
  std::uniform_int_distribution<int> shift(0, 62);
  for (int i = 0; i < 100000; ++i) {
    int64_t n = any(random);
    expect_same(n, small(random));
    expect_same(n, any(random));
    expect_same(n, any(random) >> shift(random));  // sizes of every magnitude
    expect_same(kMax - (any(random) >> shift(random) & INT64_MAX), small(random));
  }
  // The largest n whose total fits solves n + (n - 1) / (k - 1) = 2^63 - 1,
  // near 2^63 - 1 - (2^63 - 1) / k: a few n on either side, for every k up
  // to 2000 and for large ones.
  auto around_the_top = [&](int64_t k) {
    int64_t top = kMax - kMax / k;
    for (int64_t d = -3; d <= 3 && (d <= 0 || top <= kMax - d); ++d) expect_same(top + d, k);
  };
  for (int64_t k = 2; k <= 2000; ++k) around_the_top(k);
  for (int i = 0; i < 20000; ++i) around_the_top(2 + (any(random) >> shift(random) & (kMax - 2)));
  for (int64_t k : {kMax, kMax - 1, int64_t{1} << 62}) around_the_top(k);
}

}  // namespace
