#include <string>

#include "gtest/gtest.h"
#include "testing/run.h"

namespace {

using testing_run::Case;
using testing_run::expect_answers;
using testing_run::Outcome;
using testing_run::run;
using testing_run::Session;

TEST(Prodsum, Answers) {
  const Case cases[] = {
      {"2\n2\n1 2 3\n4 5 6\n1\n-2 7 3\n", "27\n-6\n"},
      // A record count of 0 or less reads no records.
      {"3\n0\n-5\n1\n1 1 1\n", "0\n0\n1\n"},
      // A case count of 0 or less reads nothing further.
      {"0\n1 2 3", "", "prodsum: -:2: the count of 0 was reached; the rest is not read\n"},
      {"-3 x", "", "prodsum: -:1: count -3 is negative: nothing is answered\n"},
      {"", ""},
      {" \r\n\t\v\f", ""},
      // The largest products either way, and zero with the smallest value.
      {"1 5\n46340 0 46340\n65536 0 32767\n-65536 0 32768\n2147483647 0 -1\n-2147483648 0 0\n",
       "-153583\n"},
      // Sums beyond 32 bits are written in full.
      {"2\n3\n2147483647 0 1\n2147483647 0 1\n2147483647 0 1\n"
       "3 -2147483648 0 1 -2147483648 0 1 -2147483648 0 1",
       "6442450941\n-6442450944\n"},
      // Any whitespace between values, signs, leading zeros; the middle
      // value may be any 32-bit integer.
      {"+1\r\n3\r\n12\t2147483647\v-7\f-3 -2147483648 -9\n100000 000 0021474", "2147399943\n"},
      {"1 1 1 -2147483648 1\n", "1\n"},
  };
  expect_answers("prodsum", cases);
}

TEST(Prodsum, SumIsRoundedAsADoubleBeyondTwoToThe53) {
  // 2^22 products of -2^31 reach -2^53 exactly; each -1 after that is a
  // tie between -2^53 and -2^53 - 2 and rounds to the even -2^53.
  const int records = (1 << 22) + 2;
  std::string input = "1\n" + std::to_string(records) + "\n";
  input.reserve(input.size() + 15 * records);
  for (int i = 0; i < (1 << 22); ++i) input += "-65536 0 32768\n";
  input += "-1 0 1\n1 0 -1\n";
  EXPECT_EQ(run("prodsum", input), (Outcome{"-9007199254740992\n", "", 0}));
}

TEST(Prodsum, BadInputStopsAfterEarlierAnswers) {
  struct Refusal {
    const char* input;
    const char* message;
  };
  const Refusal cases[] = {
      {"1\n4 x 6", "-:5: case 2: record 1: middle value: not an integer: 'x'"},
      {"2\n4 5 6\n7 8", "-:6: case 2: record 2: third value: unexpected end of input"},
      {"1\n2147483648 0 1", "-:5: case 2: record 1: first value: integer outside the 32-bit range"},
      {"1\n- 5 0 1", "-:5: case 2: record 1: first value: not an integer: '-' followed by a blank"},
      {"x", "-:4: case 2: record count: not an integer: 'x'"},
      {"", "-:3: case 2: record count: unexpected end of input"},
      {"1\n65536 0 32768\n",
       "-:5: case 2: record 1: product of 65536 and 32768 is outside the signed 32-bit range"},
      {"2\n1 0 1\n-2147483648 0 -1\n",
       "-:6: case 2: record 2: product of -2147483648 and -1 is outside the signed 32-bit range"},
      {"1\n46341 0 46341\n",
       "-:5: case 2: record 1: product of 46341 and 46341 is outside the signed 32-bit range"},
  };
  for (const Refusal& c : cases) {
    std::string input = std::string("2\n1\n1 2 3\n") + c.input;
    EXPECT_EQ(run("prodsum", input),
              (Outcome{"3\n", std::string("prodsum: ") + c.message + "\n", 1}))
        << input;
  }

  const Refusal counts[] = {
      {"x 1 1 2 3", "prodsum: -:1: count: not an integer: 'x'\n"},
      {"+ 1", "prodsum: -:1: count: not an integer: '+' followed by a blank\n"},
      {"2147483648", "prodsum: -:1: count: integer outside the 32-bit range\n"},
  };
  for (const Refusal& c : counts) {
    EXPECT_EQ(run("prodsum", c.input), (Outcome{"", c.message, 1})) << c.input;
  }
}

// Records are taken a batch at a time; a product out of range in the middle
// of a batch is still reported on its own line, and only earlier cases are
// answered.
TEST(Prodsum, FaultInsideALongCaseIsReportedOnItsLine) {
  for (int bad : {1, 2, 60, 128, 129, 300}) {
    std::string input = "2\n1\n1 2 3\n400\n";
    for (int record = 1; record <= 400; ++record) {
      input += record == bad ? "-65536 7 32769\n" : "1000 7 -1000\n";
    }
    std::string error = "prodsum: -:" + std::to_string(4 + bad) + ": case 2: record " +
                        std::to_string(bad) +
                        ": product of -65536 and 32769 is outside the signed 32-bit range\n";
    EXPECT_EQ(run("prodsum", input), (Outcome{"3\n", error, 1})) << bad;
  }
}

TEST(Prodsum, AnswersEachCaseAndEndsWithoutReadingFurther) {
  Session prodsum("prodsum");
  prodsum.send("2\n");
  prodsum.send("1\n1 2 3\n");
  EXPECT_EQ(prodsum.line(), "3\n");
  prodsum.send("2 4 5 6\n");
  prodsum.send("-1 0 1\n");
  EXPECT_EQ(prodsum.line(), "23\n");
  EXPECT_TRUE(prodsum.ended());
  EXPECT_EQ(prodsum.close(), (Outcome{"", "", 0}));

  Session none("prodsum");
  none.send("0\n");
  EXPECT_TRUE(none.ended());
  EXPECT_EQ(none.close(), (Outcome{"", "", 0}));
}

}  // namespace
