#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "kernels/isa.h"
#include "swapcount/bubble.h"
#include "testing/run.h"

namespace {

using testing_run::Case;
using testing_run::expect_answers;
using testing_run::Outcome;
using testing_run::run;
using testing_run::Session;

std::string answer(int count) {
  return "Minimum exchange operations : " + std::to_string(count) + "\n";
}

// The exchange sort itself: passes over the sequence, exchanging
// neighbours out of order, until a pass exchanges nothing.
int exchange_sort(int* a, int n) {
  int count = 0;
  bool swapped = true;
  for (int i = 0; i < n - 1 && swapped; ++i) {
    swapped = false;
    for (int j = 0; j < n - i - 1; ++j) {
      if (a[j] > a[j + 1]) {
        std::swap(a[j], a[j + 1]);
        swapped = true;
        ++count;
      }
    }
  }
  return count;
}

// Sequences of every length from 0 to the longest, each with values of a
// narrow range (many equal elements), values from the two ends of the
// 32-bit range and around 0, and the whole range, some already sorted or
// reversed; each with one guard element past its end, which must stay
// untouched.
std::vector<std::vector<int>> sequences() {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> narrow(0, 3);
  std::uniform_int_distribution<int> any(INT32_MIN, INT32_MAX);
  const int extremes[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
  std::uniform_int_distribution<int> extreme(0, 6);
  std::vector<std::vector<int>> all;
  for (int n = 0; n <= kMaxLength; ++n) {
    for (int shape = 0; shape < 3; ++shape) {
      std::vector<int> input(n + 1);
      for (int& v : input) {
        v = shape == 0 ? narrow(random) : shape == 1 ? extremes[extreme(random)] : any(random);
      }
      if (n % 7 == 0) std::sort(input.begin(), input.begin() + n);
      if (n % 11 == 0) std::sort(input.begin(), input.begin() + n, std::greater<int>());
      all.push_back(std::move(input));
    }
  }
  return all;
}

// bubble() and its portable way to count against the exchange sort.
TEST(Bubble, CountsAndSortsLikeTheExchangeSort) {
  struct Path {
    const char* name;
    int (*count)(int*, int);
  };
  const Path paths[] = {{"bubble", bubble}, {"portable", bubble_paths::portable}};
  for (const std::vector<int>& input : sequences()) {
    int n = static_cast<int>(input.size()) - 1;
    std::vector<int> want = input;
    int exchanges = exchange_sort(want.data(), n);
    for (const Path& path : paths) {
      std::vector<int> got = input;
      ASSERT_EQ(path.count(got.data(), n), exchanges) << path.name << ", length " << n;
      ASSERT_EQ(got, want) << path.name << ", length " << n;
    }
  }
}

// The AVX2 way to count against the portable one, which the test above
// holds to the exchange sort.
TEST(Bubble, Avx2CountsAndSortsLikeThePortableWay) {
  if (!io::supported(io::Isa::avx2)) GTEST_SKIP() << "this processor does not run AVX2";
  for (const std::vector<int>& input : sequences()) {
    int n = static_cast<int>(input.size()) - 1;
    std::vector<int> want = input;
    int exchanges = bubble_paths::portable(want.data(), n);
    std::vector<int> got = input;
    ASSERT_EQ(bubble_paths::avx2(got.data(), n), exchanges) << "length " << n;
    ASSERT_EQ(got, want) << "length " << n;
  }
}

// exchanges() and its AVX-512 pairs against the exchange sort.
TEST(Bubble, ExchangesCountLikeTheExchangeSortWithoutSorting) {
  struct Path {
    const char* name;
    int (*count)(const int*, int);
    int longest;
  };
  std::vector<Path> paths = {{"exchanges", exchanges, kMaxLength}};
  if (io::supported(io::Isa::avx512)) {
    paths.push_back({"pairs_avx512", bubble_paths::pairs_avx512, bubble_paths::kPairsUpTo});
  }
  for (const std::vector<int>& input : sequences()) {
    int n = static_cast<int>(input.size()) - 1;
    std::vector<int> sorted = input;
    int want = exchange_sort(sorted.data(), n);
    for (const Path& path : paths) {
      if (n > path.longest) continue;
      ASSERT_EQ(path.count(input.data(), n), want) << path.name << ", length " << n;
    }
  }
}

TEST(Swapcount, Answers) {
  const Case cases[] = {
      {"3 3 2 1\n", "Minimum exchange operations : 3\n"},
      {"3 2 3 1 5 5 4 3 2 1 3 2 2 1",
       "Minimum exchange operations : 2\n"
       "Minimum exchange operations : 10\n"
       "Minimum exchange operations : 2\n"},
      {"0 1 7\n4\n1 2\n3 4\n",
       "Minimum exchange operations : 0\n"
       "Minimum exchange operations : 0\n"
       "Minimum exchange operations : 0\n"},
      {"\t3\r\n3\v2\f1\r\n", "Minimum exchange operations : 3\n"},
      {"+3 +3 -2 -1 03 007 -00 -7",
       "Minimum exchange operations : 2\n"
       "Minimum exchange operations : 3\n"},
      {"2 2147483647 -2147483648 3 -2147483648 2147483647 -2147483648",
       "Minimum exchange operations : 1\n"
       "Minimum exchange operations : 1\n"},
      {"", ""},
      {" \t\r\n\v\f", ""},
  };
  expect_answers("swapcount", cases);
}

TEST(Swapcount, LongestSequences) {
  std::string descending = "1012";
  std::string equal = "1012";
  for (int i = 0; i < 1012; ++i) {
    descending += " " + std::to_string(INT32_MAX - int64_t{i} * 4243000);
    equal += " -2147483648";
  }
  // Every pair of 1012 distinct descending values is out of order.
  EXPECT_EQ(run("swapcount", descending + "\n" + equal),
            (Outcome{answer(511566) + answer(0), "", 0}));
}

TEST(Swapcount, BadInputStopsAfterEarlierAnswers) {
  const std::string three = answer(3);
  const Outcome want[] = {
      {"", "swapcount: -:1: sequence 1: length: not an integer: 'x'\n", 1},
      {three, "swapcount: -:1: sequence 2: length: not an integer: ','\n", 1},
      {"", "swapcount: -:1: sequence 1: length: integer outside the 32-bit range\n", 1},
      {three, "swapcount: -:1: sequence 2: length 1013 is more than 1012\n", 1},
      {three, "swapcount: -:1: sequence 2: length -1 is negative\n", 1},
      {three, "swapcount: -:1: sequence 2: element 2: not an integer: 'x'\n", 1},
      {"", "swapcount: -:1: sequence 1: element 2: not an integer: '-' followed by a blank\n", 1},
      {three + answer(10), "swapcount: -:3: sequence 3: element 3: unexpected end of input\n", 1},
      {"", "swapcount: -:1: sequence 1: element 1: integer outside the 32-bit range\n", 1},
      {"", "swapcount: -:1: sequence 1: element 2: integer outside the 32-bit range\n", 1},
  };
  const char* inputs[] = {
      "x",
      "3 3 2 1 ,",
      "2147483648 1 2",
      "3 3 2 1 1013 1 2 3",
      "3 3 2 1 -1 4",
      "3 3 2 1 2 1 x",
      "2 1 - 2",  // a sign apart from its digits
      "3 3 2 1\n5 5 4 3 2 1\n3 1 2\n",
      "1 2147483648",
      "2 0 -2147483649",
  };
  for (int i = 0; i < 10; ++i) EXPECT_EQ(run("swapcount", inputs[i]), want[i]) << inputs[i];
}

// A length refused is reported on its own line, although the program has
// read the integers after it ahead: in the same block, and a block after
// many sequences, on either side of the block's edge.
TEST(Swapcount, RefusedLengthIsReportedOnItsLine) {
  EXPECT_EQ(run("swapcount", "1 5\n-1\n1 5\n1 5\n"),
            (Outcome{answer(0), "swapcount: -:2: sequence 2: length -1 is negative\n", 1}));
  // "1 5\n" is 4 bytes: the 131072-byte block ends near sequence 32768.
  for (int sequences = 32764; sequences <= 32770; ++sequences) {
    std::string input;
    std::string answers;
    for (int i = 0; i < sequences; ++i) {
      input += "1 5\n";
      answers += answer(0);
    }
    input += "2000\n1 5\n1 5\n";
    std::string message = "swapcount: -:" + std::to_string(sequences + 1) + ": sequence " +
                          std::to_string(sequences + 1) + ": length 2000 is more than 1012\n";
    EXPECT_EQ(run("swapcount", input), (Outcome{answers, message, 1})) << sequences;
  }
}

TEST(Swapcount, AnswersEachSequenceAsItArrives) {
  Session swapcount("swapcount");
  swapcount.send("3 3 2 1\n");
  EXPECT_EQ(swapcount.line(), answer(3));
  swapcount.send("3 2 ");
  swapcount.send("3 1 ");
  EXPECT_EQ(swapcount.line(), answer(2));
  swapcount.send("0\n");
  EXPECT_EQ(swapcount.line(), answer(0));
  swapcount.send("2 1");
  EXPECT_EQ(swapcount.close(),
            (Outcome{"", "swapcount: -:3: sequence 4: element 2: unexpected end of input\n", 1}));
}

}  // namespace
