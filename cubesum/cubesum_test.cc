#include "gtest/gtest.h"
#include "testing/run.h"

namespace {

using testing_run::Case;
using testing_run::Command;
using testing_run::expect_answers;
using testing_run::Outcome;
using testing_run::run;
using testing_run::Session;

TEST(Cubesum, Answers) {
  const Case cases[] = {
      {"0 1 2 3 4 7\n", "0\n1\n9\n36\n100\n784\n"},
      {"", ""},
      {"\t\r\n ", ""},
      {"1000\r\n65535", "250500250000\n4611545282012774400\n"},
      // The largest n whose sum of cubes fits in 64 bits, and the next.
      {"92681 92682", "18446425603259108841\n477663584995793\n"},
      {"18446744073709551615", "0\n"},  // n + 1 wraps to 0
      {"18446744073709551616", "0\n"},  // 2^64 reads as 0
      {"-1 -2 - 3", "0\n1\n9\n"},       // -k reads as 2^64 - k
      {"+7 007", "784\n784\n"},
      {"- 3\n+ 4\n-\t1\n000000000000000000000000000007\n", "9\n100\n0\n784\n"},
      {"+00000000000000000000000000000007 -0000000000000000000000001 00000000000000000",
       "784\n0\n0\n"},
      {"4294967296", "4611686018427387904\n"},
      // Stops at the first byte where a number cannot begin, and says so.
      {"3 x 4", "36\n", "cubesum: -:1: stopped at 'x': not a number; the rest is not read\n"},
      {"0x10", "0\n", "cubesum: -:1: stopped at 'x': not a number; the rest is not read\n"},
  };
  expect_answers("cubesum", cases);
}

// Numbers padded with more zeros than a block holds, among others: each is
// answered alone, by one thread or by the one cutting for the others.
TEST(Cubesum, ZeroPaddingLongerThanABlock) {
  std::string input, answers;
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 50000; ++j) {
      input += "7\n";
      answers += "784\n";
    }
    input += (i % 2 ? "-" : "") + std::string(300000, '0') + (i % 2 ? "1\n" : "7\n");
    answers += i % 2 ? "0\n" : "784\n";
  }
  for (const char* threads : {"--threads=1", "--threads=2"}) {
    EXPECT_EQ(run("cubesum", Command{.args = {threads}, .input = input}), (Outcome{answers, "", 0}))
        << threads;
  }
}

TEST(Cubesum, AnswersEachNumberAsItArrives) {
  Session cubesum("cubesum");
  cubesum.send("2\n");
  EXPECT_EQ(cubesum.line(), "9\n");
  cubesum.send("3 ");
  EXPECT_EQ(cubesum.line(), "36\n");
  cubesum.send("\t7\r\n");
  EXPECT_EQ(cubesum.line(), "784\n");
  EXPECT_EQ(cubesum.close(), (Outcome{"", "", 0}));
}

}  // namespace
