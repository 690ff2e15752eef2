#include "arrangements/count.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "kernels/isa.h"

namespace {

// The steps as written, with fmod: what test() must give.
double literal_steps(const std::string& word) {
  int occurrences[256] = {};
  int repeats[31] = {};
  int k = 0;
  for (unsigned char c : word) {
    if (++occurrences[c] > 1) repeats[k++] = occurrences[c];
  }
  double product = 1.0, divisor = 1.0;
  for (size_t i = 2; i <= word.size(); ++i) {
    product *= static_cast<double>(i);
    if (k > 0) divisor *= repeats[--k];
    if (divisor != 1.0 && std::fmod(product, divisor) == 0.0) {
      product /= divisor;
      divisor = 1.0;
    }
  }
  return product;
}

// Words of every length, from alphabets of 1 to 31 bytes (so that they
// repeat bytes in every way), and the words whose counts are known.
std::vector<std::string> words() {
  std::vector<std::string> all = {"",
                                  "a",
                                  "ab",
                                  "aab",
                                  "aaab",
                                  "aabb",
                                  "aabbc",
                                  "abcde",
                                  "mississippi",
                                  std::string(25, 'x'),
                                  std::string(23, 'x'),
                                  std::string(31, 'y')};
  std::string distinct;
  for (int i = 0; i < 31; ++i) distinct += static_cast<char>('A' + i);
  for (size_t length = 1; length <= 31; ++length) all.push_back(distinct.substr(0, length));
  std::mt19937_64 rng(2024);
  for (int i = 0; i < 60000; ++i) {
    size_t length = 1 + rng() % 31;
    size_t alphabet = 1 + rng() % (rng() % 2 ? 4 : 31);
    // Some with zero bytes among them, which the vector ways bring in
    // where they move a word along.
    unsigned first = i % 8 ? 0x80 : 0;
    std::string word;
    for (size_t j = 0; j < length; ++j) word += static_cast<char>(first + rng() % alphabet);
    all.push_back(word);
  }
  return all;
}

TEST(Count, KnownCounts) {
  EXPECT_EQ(arrangements::test("mississippi", 11), 34650);
  EXPECT_EQ(arrangements::test("aabbc", 5), 30);
  // 23 different bytes: the double nearest to 23!, not 23! itself.
  EXPECT_EQ(arrangements::test("ABCDEFGHIJKLMNOPQRSTUVW", 23), 25852016738884978212864.0);
  EXPECT_EQ(arrangements::test(std::string(25, 'x').data(), 25), 15511210043330985984000000.0);
  EXPECT_EQ(arrangements::test(std::string(23, 'x').data(), 23), 1.0);
}

// Every way of counting gives the bits of the literal steps, in batches
// of every size, with short and long words mixed in any order.
TEST(Count, EveryWayGivesTheLiteralSteps) {
  const std::vector<std::string> all = words();
  std::vector<std::string_view> views(all.begin(), all.end());
  std::vector<double> expected;
  for (const std::string& word : all) expected.push_back(literal_steps(word));
  struct Way {
    const char* name;
    void (*count)(const std::string_view*, size_t, double*);
  };
  std::vector<Way> ways = {{"count", arrangements::count},
                           {"portable", arrangements::detail::count_portable}};
  if (io::supported(io::Isa::avx512))
    ways.push_back({"avx512", arrangements::detail::count_avx512});
  for (const Way& way : ways) {
    std::vector<double> got(all.size());
    for (size_t i = 0, batch = 1; i < all.size(); i += batch, batch = batch % 70 + 1) {
      way.count(views.data() + i, std::min(batch, all.size() - i), got.data() + i);
    }
    for (size_t i = 0; i < all.size(); ++i) {
      ASSERT_EQ(std::bit_cast<uint64_t>(got[i]), std::bit_cast<uint64_t>(expected[i]))
          << way.name << ": " << testing::PrintToString(all[i]);
    }
  }
}

}  // namespace
