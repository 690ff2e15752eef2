#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "testing/run.h"

namespace {

using namespace std::literals;
using testing_run::Case;
using testing_run::expect_answers;
using testing_run::Outcome;
using testing_run::run;
using testing_run::Session;

TEST(Arrangements, Answers) {
  const Case cases[] = {
      {"6\nab\naab\naaab\naabb\naabbc\nabcde\n",
       "Data set 1: 2\nData set 2: 3\nData set 3: 4\nData set 4: 6\nData set 5: 30\n"
       "Data set 6: 120\n"},
      {"1\na\n", "Data set 1: 1\n"},
      {"2 mississippi abcabc", "Data set 1: 34650\nData set 2: 90\n"},
      // Bytes differ by their exact code: case matters, and bytes above 127
      // are characters of their own.
      {"4 Aa AA aA aa", "Data set 1: 2\nData set 2: 1\nData set 3: 2\nData set 4: 1\n"},
      {"3 \xff\xfe\xff \xe9"
       "e \x80\x80\x80\x80",
       "Data set 1: 3\nData set 2: 2\nData set 3: 1\n"},
      // Words are separated by any whitespace; the last needs no line end.
      {"+3\r\nab\r\n\tabc\v\fa", "Data set 1: 2\nData set 2: 6\nData set 3: 1\n"},
      {"2ab abc", "Data set 1: 2\nData set 2: 6\n"},
      // Only the announced words are answered: where more follows in a
      // file, a note says that it is not read.
      {"2 ab abc abcd", "Data set 1: 2\nData set 2: 6\n",
       "arrangements: -:1: the count of 2 was reached; the rest is not read\n"},
      {"1 ab \0 x"sv, "Data set 1: 2\n",
       "arrangements: -:1: the count of 1 was reached; the rest is not read\n"},
      {"0 ab", "", "arrangements: -:1: the count of 0 was reached; the rest is not read\n"},
      {"0 \0"sv, "", "arrangements: -:1: the count of 0 was reached; the rest is not read\n"},
      {"1 ab \r\n\t\n", "Data set 1: 2\n"},
      {"-2147483648 ab", "",
       "arrangements: -:1: count -2147483648 is negative: nothing is answered\n"},
      {"", ""},
      {" \t\r\n\v\f", ""},
  };
  expect_answers("arrangements", cases);
}

TEST(Arrangements, LongWordsFollowTheDoubleSteps) {
  // Exact up to 22 bytes; beyond that, what the running product and the
  // exact-remainder division give in double precision.
  struct Word {
    std::string word;
    std::string_view count;
  };
  const Word cases[] = {
      {std::string(22, 'a'), "1"},
      {"abcdefghijklmnopqrstuv", "1124000727777607680000"},    // 22!
      {"abcdefghijklmnopqrstuvw", "25852016738884978212864"},  // 23! is ...76640000
      {std::string(23, 'a'), "1"},
      {std::string(24, 'a'), "1"},
      {std::string(25, 'a'), "15511210043330986055303168"},
      {std::string(26, 'a'), "403291461126605650322784256"},
      {std::string(27, 'a'), "1"},
      {std::string(29, 'a'), "1"},
      {std::string(31, 'a'), "8222838654177922430198509928972288"},
      {"abcdefghijklmnopqrstuvwxyzABCDE", "8222838654177922430198509928972288"},
      {"abcabcabcabcabcabcabcabcabcabca", "8222838654177922430198509928972288"},
      {"aabbccddeeffgghhiijjkkllmmnnooz", "250941121038144605413772886016"},
      {"aaaaaaaaaaaaaaaabbbbbbbbbbbbbbb", "300540195"},
  };
  for (const Word& c : cases) {
    std::string output = "Data set 1: " + std::string(c.count) + "\n";
    EXPECT_EQ(run("arrangements", "1\n" + c.word + "\n"), (Outcome{output, "", 0})) << c.word;
  }
}

// The counting steps written out literally, with fmod for the remainder
// test and printf for the digits.
std::string literal_count(const std::string& word) {
  std::map<char, int> seen;
  std::vector<int> repeats;
  for (char c : word) {
    if (++seen[c] > 1) repeats.push_back(seen[c]);
  }
  double product = 1.0;
  double divisor = 1.0;
  for (size_t i = 2; i <= word.size(); ++i) {
    product = product * static_cast<double>(i);
    if (!repeats.empty()) {
      divisor = divisor * repeats.back();
      repeats.pop_back();
    }
    if (divisor != 1.0 && std::fmod(product, divisor) == 0.0) {
      product = product / divisor;
      divisor = 1.0;
    }
  }
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", product);
  return digits;
}

TEST(Arrangements, RandomWordsMatchTheLiteralSteps) {
  std::mt19937 random(20240611);
  std::string input = "3000\n";
  std::string output;
  for (int n = 1; n <= 3000; ++n) {
    // Few different bytes give many repeats; lengths reach past 20, where
    // the values leave the 64-bit range.
    int alphabet = 1 + random() % 6;
    std::string word(1 + random() % 31, ' ');
    for (char& c : word) c = static_cast<char>(0x7e + random() % alphabet);
    input += word + "\n";
    output += "Data set " + std::to_string(n) + ": " + literal_count(word) + "\n";
  }
  EXPECT_EQ(run("arrangements", input), (Outcome{output, "", 0}));
}

TEST(Arrangements, CountsOnEitherSideOfWhereTheirDigitsAreFormedDifferently) {
  // Around 2^32 and 2^63, and past 2^64 with a 0 among the digits.
  const std::string words[] = {
      "abcdefghijklm",           // 13! = 6227020800
      "aabcdefghijkl",           // 13! / 2 = 3113510400
      "aaabcdefghijklmnopqrs",   // 21! / 3!, just below 2^63
      "aaaaabcdefghijklmnopqr",  // 22! / 5!, between 2^63 and 10^19
      "abcdefghijklmnopqrstu",   // 21!, above 10^19
      "jqlsornbkhagikperfhdlt",  // 70250045486100480000
  };
  std::string input = "6";
  std::string output;
  for (int n = 1; n <= 6; ++n) {
    input += " " + words[n - 1];
    output += "Data set " + std::to_string(n) + ": " + literal_count(words[n - 1]) + "\n";
  }
  EXPECT_EQ(output.substr(output.size() - 21), "70250045486100480000\n");
  EXPECT_EQ(run("arrangements", input), (Outcome{output, "", 0}));
}

TEST(Arrangements, RecurringLongCountsMatchTheLiteralSteps) {
  // 31-byte words like the long benchmark words: half of any bytes from 33
  // to 255, with few repeats; half of one to eight bytes. Their counts come
  // back again and again, and there are more different ones past 2^63
  // than the program keeps the digits of at once (256).
  std::mt19937 random(20240612);
  std::string input = "20000\n";
  std::string output;
  std::set<std::string> large;
  for (int n = 1; n <= 20000; ++n) {
    std::string word(21 + random() % 11, ' ');
    int alphabet = n % 2 ? 223 : 1 + random() % 8;
    int first = 33 + random() % (224 - alphabet);
    for (char& c : word) c = static_cast<char>(first + random() % alphabet);
    std::string count = literal_count(word);
    if (count.size() >= 19 && std::stod(count) >= 9223372036854775808.0) large.insert(count);
    input += word + "\n";
    output += "Data set " + std::to_string(n) + ": " + count + "\n";
  }
  ASSERT_GT(large.size(), 256u);
  EXPECT_EQ(run("arrangements", input), (Outcome{output, "", 0}));
}

TEST(Arrangements, CaseNumbersRunOn) {
  // Past every carry up to 100000.
  std::string input = "100001";
  std::string output;
  for (int n = 1; n <= 100001; ++n) {
    input += " ab";
    output += "Data set " + std::to_string(n) + ": 2\n";
  }
  EXPECT_EQ(run("arrangements", input), (Outcome{output, "", 0}));
}

TEST(Arrangements, BadInputStopsAfterEarlierAnswers) {
  const std::string longest(31, 'z');
  const std::string too_long(32, 'z');
  const Outcome cases[] = {
      {"", "arrangements: -:1: count: not an integer: 'x'\n", 1},
      {"", "arrangements: -:1: count: not an integer: '-' followed by a blank\n", 1},
      {"", "arrangements: -:1: count: integer outside the 32-bit range\n", 1},
      {"Data set 1: 2\nData set 2: 6\n", "arrangements: -:1: word 3: unexpected end of input\n", 1},
      {"Data set 1: 2\n", "arrangements: -:2: word 2: unexpected end of input\n", 1},
      {"Data set 1: 8222838654177922430198509928972288\n",
       "arrangements: -:1: word 2: longer than 31 bytes\n", 1},
      {"Data set 1: 2\n", "arrangements: -:1: word 2: contains a zero byte\n", 1},
      {"", "arrangements: -:1: word 1: contains a zero byte\n", 1},
      // Among words that follow, on the line of the word.
      {"Data set 1: 2\nData set 2: 6\n", "arrangements: -:4: word 3: contains a zero byte\n", 1},
      {"Data set 1: 2\n", "arrangements: -:3: word 2: longer than 31 bytes\n", 1},
      {"Data set 1: 2\n", "arrangements: -:3: word 2: longer than 31 bytes\n", 1},
  };
  const std::string inputs[] = {
      "x ab",
      "- 1 ab",
      "2147483648 ab",
      "3 ab abc",
      "2147483647 ab\n\t ",
      "3 " + longest + " " + too_long + " ab",
      "2 ab a\0b"s,
      "1 \0\n"s,
      "6\nab\nabc\na\0b\nx\ny\nz\n"s,
      "5\nab\n" + too_long + "\nab\n\0\nab\n",
      "5\nab\n" + too_long + "\0\nab\nab\n",
  };
  for (int i = 0; i < 11; ++i) EXPECT_EQ(run("arrangements", inputs[i]), cases[i]) << inputs[i];
}

TEST(Arrangements, AnswersEachWordAsItArrivesAndStopsAfterTheLast) {
  Session arrangements("arrangements");
  arrangements.send("2\naa");
  arrangements.send("b");  // the word may go on: no answer until it ends
  arrangements.send("\n");
  EXPECT_EQ(arrangements.line(), "Data set 1: 3\n");
  arrangements.send("abc\n");
  EXPECT_EQ(arrangements.line(), "Data set 2: 6\n");
  // The input stays open, yet the program is done.
  EXPECT_TRUE(arrangements.ended());
  EXPECT_EQ(arrangements.close(), (Outcome{"", "", 0}));
}

}  // namespace
