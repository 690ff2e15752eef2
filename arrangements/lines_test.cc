#include "arrangements/lines.h"

#include <cstdint>
#include <string>

#include "gtest/gtest.h"

namespace {

// The headings of `count` cases from `first` on, one after another.
std::string headings(uint64_t first, int count) {
  arrangements::Heading heading(first);
  std::string all;
  for (int i = 0; i < count; ++i) {
    char text[64];
    all.append(text, heading.write(text));
  }
  return all;
}

TEST(Heading, CountsOnAcrossEveryCarry) {
  struct Case {
    uint64_t first;
    int count;
    std::string headings;
  };
  const Case cases[] = {
      {1, 2, "Data set 1: Data set 2: "},
      {9, 2, "Data set 9: Data set 10: "},
      {99, 2, "Data set 99: Data set 100: "},
      {12345679, 2, "Data set 12345679: Data set 12345680: "},
      {19999999, 2, "Data set 19999999: Data set 20000000: "},
      // Past eight digits the heading is formed another way.
      {99999999, 3, "Data set 99999999: Data set 100000000: Data set 100000001: "},
      {2147483646, 2, "Data set 2147483646: Data set 2147483647: "},
  };
  for (const Case& c : cases) EXPECT_EQ(headings(c.first, c.count), c.headings) << c.first;
}

std::string found(arrangements::Printed& printed, double count) {
  size_t length;
  const char* text = printed.find(count, length);
  return {text, length};
}

TEST(Printed, DigitsAsPrintfWritesThem) {
  arrangements::Printed& printed = arrangements::Printed::for_this_thread();
  struct Case {
    double count;
    std::string text;
  };
  const Case cases[] = {
      {1.0, "1\n"},
      {10.0, "10\n"},
      {4294967296.0, "4294967296\n"},
      // On either side of 2^64, where the digits are formed another way.
      {18446744073709549568.0, "18446744073709549568\n"},
      {18446744073709551616.0, "18446744073709551616\n"},
      {8222838654177922430198509928972288.0, "8222838654177922430198509928972288\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(found(printed, c.count), c.text);
  // More counts than slots, twice over: every slot is taken by others and
  // filled again.
  for (int round = 0; round < 2; ++round) {
    for (int n = 1; n <= 10000; ++n) {
      ASSERT_EQ(found(printed, n), std::to_string(n) + "\n");
    }
  }
}

}  // namespace
