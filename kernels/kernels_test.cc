#include "kernels/kernels.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

std::vector<const io::Kernels*> sets() {
  const io::Kernels* all[8];
  size_t n = io::available_kernels(all, 8);
  return {all, all + n};
}

// Each set this machine runs is the one its name says: a set wired to
// another's kernels would only be tested against those.
TEST(Kernels, EachSetIsTheOneNamed) {
  for (size_t i = 0; i < io::kIsaCount; ++i) {
    auto isa = static_cast<io::Isa>(i);
    if (io::supported(isa)) {
      EXPECT_STREQ(io::kernels_for(isa).name, io::isa_name(isa));
    }
  }
}

// Random text made of the pieces integers and words are made of: digit
// runs of every length, signs, every whitespace byte, other bytes.
std::string random_text(std::mt19937_64& rng, size_t length) {
  static const std::string pieces[] = {" ", "\t",   "\n", "\r", "\v", "\f", "-",    "+",
                                       "x", "\xef", "\0", "0",  "7",  "9",  "\n\n", "        "};
  std::string text;
  while (text.size() < length) {
    if (rng() % 3 == 0) {
      size_t digits = 1 + rng() % 22;
      for (size_t i = 0; i < digits; ++i) text += static_cast<char>('0' + rng() % 10);
    } else {
      text += pieces[rng() % std::size(pieces)];
    }
  }
  text.resize(length);
  return text;
}

// The integer at p as "%d" would read it (sign directly before the
// digits), its digits accumulated modulo 2^64.
int64_t reference_value(const char*& p) {
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  uint64_t value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
  return static_cast<int64_t>(negative ? -value : value);
}

// Every set agrees with the scalar set, and the scalar set with the plain
// definitions, on random texts cut at every length, at every alignment.
TEST(Kernels, AgreeWithTheScalarSetAndTheDefinitions) {
  const io::Kernels& scalar = io::kernels_detail::scalar;
  std::mt19937_64 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::string text = random_text(rng, 1 + rng() % 300);
    std::string padded = text + std::string(64, '\0');
    for (size_t from = 0; from < std::min<size_t>(text.size(), 40); ++from) {
      const char* p = padded.data() + from;
      const char* end = padded.data() + text.size();
      // The definitions.
      const char* skipped = p;
      while (skipped != end && (*skipped == ' ' || (*skipped >= '\t' && *skipped <= '\r')))
        ++skipped;
      const char* word_end = p;
      while (word_end != end && !(*word_end == ' ' || (*word_end >= '\t' && *word_end <= '\r'))) {
        ++word_end;
      }
      size_t lines = std::count(p, end, '\n');
      EXPECT_EQ(scalar.skip_space(p, end), skipped);
      {
        // The words, by the definition: those followed by whitespace.
        uint32_t starts[400], ends[400];
        const char* at = p;
        size_t words = scalar.take_words(at, end, starts, ends, 300);
        const char* q = p;
        size_t expected = 0;
        for (;;) {
          while (q != end && (*q == ' ' || (*q >= '\t' && *q <= '\r'))) ++q;
          const char* e = q;
          while (e != end && !(*e == ' ' || (*e >= '\t' && *e <= '\r'))) ++e;
          if (e == end) break;
          ASSERT_LT(expected, words);
          EXPECT_EQ(starts[expected], q - p);
          EXPECT_EQ(ends[expected], e - p);
          ++expected;
          q = e;
        }
        EXPECT_EQ(words, expected);
        EXPECT_EQ(at, words ? p + ends[words - 1] : p);
      }
      EXPECT_EQ(scalar.find_space(p, end), word_end);
      EXPECT_EQ(scalar.count_lines(p, end), lines);

      int32_t i32[64];
      uint64_t u64[64];
      const char* scalar_i32_end = p;
      size_t scalar_i32 = scalar.scan_i32(scalar_i32_end, end, i32, 64);
      const char* q = p;
      for (size_t i = 0; i < scalar_i32; ++i) ASSERT_EQ(reference_value(q), i32[i]) << text;
      EXPECT_EQ(q, scalar_i32_end);
      const char* scalar_u64_end = p;
      size_t scalar_u64 = scalar.scan_u64(scalar_u64_end, end, u64, 64);
      q = p;
      for (size_t i = 0; i < scalar_u64; ++i) {
        ASSERT_EQ(static_cast<uint64_t>(reference_value(q)), u64[i]) << text;
      }
      EXPECT_EQ(q, scalar_u64_end);

      // Searches, and comparisons with a copy that differs at one place.
      std::string other(p, end);
      if (!other.empty()) other[rng() % other.size()] ^= 1 + rng() % 255;
      size_t same = std::mismatch(other.begin(), other.end(), p).first - other.begin();
      for (const io::Kernels* set : sets()) {
        SCOPED_TRACE(set->name);
        for (char c : {'\n', '7', 'x', '\0', '-'}) {
          EXPECT_EQ(set->find_byte(p, end, c), std::find(p, end, c));
        }
        EXPECT_EQ(set->common_prefix(p, other.data(), other.size()), same);
        if (from == 0) {
          std::string window = (text + text + text).substr(0, 128);
          window.resize(128, 'x');
          uint64_t expected[2 * 40], got[2 * 40];
          size_t n = std::min<size_t>(text.size(), 40);
          for (size_t words : {1, 2}) {
            scalar.match_masks(window.data(), words, text.data(), n, expected);
            set->match_masks(window.data(), words, text.data(), n, got);
            EXPECT_TRUE(std::equal(expected, expected + words * n, got));
          }
        }
        EXPECT_EQ(set->skip_space(p, end), skipped);
        EXPECT_EQ(set->find_space(p, end), word_end);
        EXPECT_EQ(set->count_lines(p, end), lines);
        int32_t i32_set[64];
        const char* at = p;
        ASSERT_EQ(set->scan_i32(at, end, i32_set, 64), scalar_i32) << text;
        EXPECT_EQ(at, scalar_i32_end);
        EXPECT_TRUE(std::equal(i32, i32 + scalar_i32, i32_set));
        uint64_t u64_set[64];
        at = p;
        ASSERT_EQ(set->scan_u64(at, end, u64_set, 64), scalar_u64) << text;
        EXPECT_EQ(at, scalar_u64_end);
        EXPECT_TRUE(std::equal(u64, u64 + scalar_u64, u64_set));
      }
    }
  }
}

// The integer scanners take plain integers and leave the rest, stopping
// at the whitespace before the first integer they leave.
TEST(Kernels, IntegerScannersLeaveWhatIsNotPlain) {
  struct Case {
    const char* text;
    int32_t taken_i32;  // how many scan_i32 takes
    int32_t taken_u64;
  } cases[] = {
      {"1 -2 +3 2147483647 -2147483648", 5, 5},
      {"2147483648", 0, 1},
      {"-2147483649", 0, 1},
      {"12345678901", 0, 1},
      {"0000000001", 1, 1},
      {"1234567890123456789", 0, 1},
      {"18446744073709551616", 0, 1},   // 2^64 wraps to 0
      {"123456789012345678901", 0, 0},  // 21 digits: bytewise
      {"- 5", 0, 0},
      {"5 x 6", 1, 1},
      {"5,6", 1, 1},
      {"\t\v\f\r\n 42", 1, 1},
  };
  for (const Case& c : cases) {
    // Room after the text, so that the window rules do not interfere.
    std::string padded = std::string(c.text) + " " + std::string(64, 'y');
    const char* end = padded.data() + padded.size();
    for (const io::Kernels* set : sets()) {
      int32_t i32[8];
      uint64_t u64[8];
      const char* p = padded.data();
      EXPECT_EQ(set->scan_i32(p, end, i32, 8), static_cast<size_t>(c.taken_i32))
          << c.text << set->name;
      p = padded.data();
      EXPECT_EQ(set->scan_u64(p, end, u64, 8), static_cast<size_t>(c.taken_u64))
          << c.text << set->name;
    }
  }
}

// Long texts of integers, the way the programs' inputs are (the windows
// then follow one another without looking back): digit runs of every
// length up to 22 with or without a sign, whitespace of every kind, now
// and then something no integer is made of. Every set takes what the
// scalar set takes, however many it may take and wherever the bytes end.
TEST(Kernels, LongTextsOfIntegers) {
  const io::Kernels& scalar = io::kernels_detail::scalar;
  std::mt19937_64 rng(23);
  const char* odd[] = {"x", "- 5", "+-5", "--5", "5-", "\xef"};
  for (int round = 0; round < 400; ++round) {
    std::string text;
    size_t length = 64 + rng() % 3000;
    unsigned longest = 1 + rng() % 22;  // the longest run of this text
    while (text.size() < length) {
      if (rng() % 500 == 0) text += odd[rng() % std::size(odd)];
      if (rng() % 4 == 0) text += "-+"[rng() % 2];
      size_t digits = 1 + rng() % longest;
      for (size_t i = 0; i < digits; ++i) text += static_cast<char>('0' + rng() % 10);
      for (size_t i = 1 + rng() % 3 * (rng() % 4 == 0); i > 0; --i)
        text += " \n\t\r\v\f"[rng() % 6];
    }
    std::string padded = text + std::string(64, '5');
    for (int cut = 0; cut < 3; ++cut) {
      const char* begin = padded.data() + (cut == 2 ? rng() % 8 : 0);
      const char* end = padded.data() + (cut == 0 ? text.size() : 64 + rng() % (text.size() - 63));
      for (size_t max : {size_t{1}, size_t{7}, size_t{100}, size_t{5000}}) {
        std::vector<int32_t> want_i32(max), got_i32(max);
        std::vector<uint64_t> want_u64(max), got_u64(max);
        const char* want_i32_end = begin;
        const char* want_u64_end = begin;
        size_t n_i32 = scalar.scan_i32(want_i32_end, end, want_i32.data(), max);
        size_t n_u64 = scalar.scan_u64(want_u64_end, end, want_u64.data(), max);
        for (const io::Kernels* set : sets()) {
          SCOPED_TRACE(std::string(set->name) + ", round " + std::to_string(round) + ", max " +
                       std::to_string(max));
          const char* at = begin;
          ASSERT_EQ(set->scan_i32(at, end, got_i32.data(), max), n_i32);
          EXPECT_EQ(at, want_i32_end);
          EXPECT_TRUE(std::equal(want_i32.begin(), want_i32.begin() + n_i32, got_i32.begin()));
          at = begin;
          ASSERT_EQ(set->scan_u64(at, end, got_u64.data(), max), n_u64);
          EXPECT_EQ(at, want_u64_end);
          EXPECT_TRUE(std::equal(want_u64.begin(), want_u64.begin() + n_u64, got_u64.begin()));
        }
      }
    }
  }
}

// The lists of the programs that read them (swapcount, aboveavg, prodsum),
// and a shape whose lengths many integers pass.
constexpr io::ListShape kShapes[] = {
    {0, 1012, 1}, {1, 1012, 1}, {INT32_MIN, INT32_MAX, 3}, {0, 5, 2}};

// Each kind of token at every offset from the start of the scan (the
// first windows) and cut at every place by the end of the bytes (the edge
// of a block): every set agrees with the scalar set.
TEST(Kernels, EveryTokenAtEveryOffset) {
  const std::string tokens[] = {
      "7",
      "-7",
      "+7",
      "0000000001",
      "1234",
      "-12345",
      "123456789",
      "2147483647",
      "-2147483648",
      "2147483648",
      "-2147483649",
      "4294967296",
      "12345678901234567",
      "18446744073709551615",
      "99999999999999999999",
      "123456789012345678901",
      "- 5",
      "-   \n\t5",
      "- " + std::string(70, ' ') + "5",
      "+ " + std::string(70, ' ') + "x",
      "- -5",
      "-  x",
      "000000000000003",
      "-0000000000000000002",
      "+-5",
      "5-6",
      "5+6",
      "x",
      "\xef",
      std::string(1, '\0'),
      "abc",
      "\r\n",
      "\t\v\f",
      "-",
      "+",
      std::string(70, '9'),
  };
  const io::Kernels& scalar = io::kernels_detail::scalar;
  for (const std::string& token : tokens) {
    for (size_t offset = 0; offset <= 130; ++offset) {
      // Integers of one to three digits up to the offset, then the token,
      // then more integers.
      std::string text;
      for (size_t i = 0; text.size() + 4 <= offset; ++i) text += std::to_string(i % 1000) + " ";
      text.resize(offset, ' ');
      text += token + " 5 -66 777\n";
      std::string padded = text + std::string(160, '8');
      for (bool cut : {false, true}) {
        // Cut: the bytes end `offset` bytes after the token's start, and
        // the scan starts far enough back to reach them in windows.
        const char* begin = padded.data();
        const char* end = padded.data() + text.size();
        if (cut) {
          end = padded.data() +
                std::min(padded.size() - 64, text.size() - token.size() - 12 + offset);
          begin = end - std::min<size_t>(end - padded.data(), 140);
          begin = begin + (begin - padded.data()) % 7;  // any alignment
        }
        SCOPED_TRACE(testing::PrintToString(token) + " at " + std::to_string(offset) +
                     (cut ? ", cut" : ""));
        int32_t want_i32[128];
        uint64_t want_u64[128];
        const char* want_i32_end = begin;
        const char* want_u64_end = begin;
        size_t n_i32 = scalar.scan_i32(want_i32_end, end, want_i32, 128);
        size_t n_u64 = scalar.scan_u64(want_u64_end, end, want_u64, 128);
        for (const io::Kernels* set : sets()) {
          SCOPED_TRACE(set->name);
          int32_t got_i32[128];
          uint64_t got_u64[128];
          const char* at = begin;
          ASSERT_EQ(set->scan_i32(at, end, got_i32, 128), n_i32);
          EXPECT_EQ(at, want_i32_end);
          EXPECT_TRUE(std::equal(want_i32, want_i32 + n_i32, got_i32));
          at = begin;
          ASSERT_EQ(set->scan_u64(at, end, got_u64, 128), n_u64);
          EXPECT_EQ(at, want_u64_end);
          EXPECT_TRUE(std::equal(want_u64, want_u64 + n_u64, got_u64));
          // As many as a caller has room for: every count up to all.
          for (size_t max = 0; max < n_i32; max += 3) {
            at = begin;
            ASSERT_EQ(set->scan_i32(at, end, got_i32, max), max);
            EXPECT_TRUE(std::equal(want_i32, want_i32 + max, got_i32));
          }
          EXPECT_EQ(set->skip_space(begin, end), scalar.skip_space(begin, end));
          EXPECT_EQ(set->find_space(begin, end), scalar.find_space(begin, end));
          for (size_t n : {size_t{1}, size_t{2}, size_t{7}, size_t{200}}) {
            const char* want_at = begin;
            const char* got_at = begin;
            bool want_odd = false, got_odd = true;
            size_t passed = scalar.skip_ints(want_at, end, n, want_odd);
            EXPECT_EQ(set->skip_ints(got_at, end, n, got_odd), passed) << n;
            EXPECT_EQ(got_at, want_at) << n;
            EXPECT_EQ(got_odd, want_odd) << n;
            want_at = got_at = begin;
            want_odd = false;
            got_odd = true;
            passed = scalar.skip_numbers(want_at, end, n, want_odd);
            EXPECT_EQ(set->skip_numbers(got_at, end, n, got_odd), passed) << n;
            EXPECT_EQ(got_at, want_at) << n;
            EXPECT_EQ(got_odd, want_odd) << n;
            want_at = got_at = begin;
            EXPECT_EQ(set->skip_words(got_at, end, n), scalar.skip_words(want_at, end, n)) << n;
            EXPECT_EQ(got_at, want_at) << n;
            want_at = got_at = begin;
            EXPECT_EQ(set->skip_lines(got_at, end, n), scalar.skip_lines(want_at, end, n)) << n;
            EXPECT_EQ(got_at, want_at) << n;
            for (const io::ListShape& shape : kShapes) {
              want_at = got_at = begin;
              want_odd = false;
              got_odd = true;
              EXPECT_EQ(set->skip_lists(got_at, end, n, got_odd, shape),
                        scalar.skip_lists(want_at, end, n, want_odd, shape))
                  << n << " " << shape.longest;
              EXPECT_EQ(got_at, want_at) << n << " " << shape.longest;
              EXPECT_EQ(got_odd, want_odd) << n << " " << shape.longest;
            }
          }
          for (size_t max : {size_t{1}, size_t{5}, size_t{200}}) {
            uint32_t want_starts[200 + io::kWordSlack], want_ends[200 + io::kWordSlack];
            uint32_t got_starts[200 + io::kWordSlack], got_ends[200 + io::kWordSlack];
            const char* want_at = begin;
            const char* got_at = begin;
            size_t words = scalar.take_words(want_at, end, want_starts, want_ends, max);
            ASSERT_EQ(set->take_words(got_at, end, got_starts, got_ends, max), words) << max;
            EXPECT_EQ(got_at, want_at);
            EXPECT_TRUE(std::equal(want_starts, want_starts + words, got_starts));
            EXPECT_TRUE(std::equal(want_ends, want_ends + words, got_ends));
          }
          EXPECT_EQ(set->count_lines(begin, end), scalar.count_lines(begin, end));
          EXPECT_EQ(set->find_byte(begin, end, token[0]), scalar.find_byte(begin, end, token[0]));
        }
      }
    }
  }
}

// Line feeds are counted exactly however many there are in a row: vector
// counters of one byte each must be emptied before they wrap.
TEST(Kernels, CountLinesOverLongRuns) {
  for (size_t length :
       {0, 1, 63, 64, 65, 4079, 4080, 4081, 8159, 8160, 8161, 16319, 16320, 16321, 20002, 70000}) {
    std::string lines(length, '\n');
    std::string mixed = lines;
    for (size_t i = 0; i < mixed.size(); i += 3) mixed[i] = 'x';
    for (const io::Kernels* set : sets()) {
      EXPECT_EQ(set->count_lines(lines.data(), lines.data() + length), length) << set->name;
      EXPECT_EQ(set->count_lines(mixed.data(), mixed.data() + length),
                static_cast<size_t>(std::count(mixed.begin(), mixed.end(), '\n')))
          << set->name;
    }
  }
}

// Sums and counts of lists of every length up to a few vectors, with the
// extreme values, agree with the scalar set.
TEST(Kernels, SumsAndCountsOfLists) {
  const io::Kernels& scalar = io::kernels_detail::scalar;
  std::mt19937_64 rng(5);
  const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
  for (size_t n = 0; n <= 70; ++n) {
    for (int round = 0; round < 20; ++round) {
      std::vector<int32_t> v(n + 1);
      for (int32_t& x : v) {
        x = round % 3 == 0   ? extremes[rng() % std::size(extremes)]
            : round % 3 == 1 ? static_cast<int32_t>(rng() % 7) - 3
                             : static_cast<int32_t>(rng());
      }
      v[n] = INT32_MIN;  // past the end: must not be counted
      uint64_t want_magnitudes = 0;
      int64_t want_sum = scalar.sum_i32(v.data(), n, want_magnitudes);
      int64_t sum = 0;
      uint64_t magnitudes = 0;
      for (size_t i = 0; i < n; ++i) {
        sum += v[i];
        magnitudes += v[i] < 0 ? 0 - static_cast<uint64_t>(int64_t{v[i]}) : uint64_t(v[i]);
      }
      ASSERT_EQ(want_sum, sum);
      ASSERT_EQ(want_magnitudes, magnitudes);
      for (const io::Kernels* set : sets()) {
        SCOPED_TRACE(set->name);
        uint64_t got_magnitudes = 0;
        EXPECT_EQ(set->sum_i32(v.data(), n, got_magnitudes), sum);
        EXPECT_EQ(got_magnitudes, magnitudes);
        for (int32_t t : {INT32_MIN, -1, 0, 1, INT32_MAX, n ? v[rng() % n] : 0}) {
          size_t count = std::count_if(v.begin(), v.begin() + n, [t](int32_t x) { return x > t; });
          EXPECT_EQ(set->count_greater(v.data(), n, t), count) << t;
        }
      }
    }
  }
}

// Decimal lines of every power of ten and its neighbours, the extremes and
// random values of every length, signed and not: the same bytes as the
// scalar set, and as std::to_chars; nothing written past the room and the
// slack.
TEST(Kernels, DecimalLines) {
  std::vector<uint64_t> values = {0, 1, 9, UINT64_MAX, uint64_t{1} << 63, (uint64_t{1} << 63) - 1};
  uint64_t power = 1;
  for (int i = 0; i < 20; ++i, power *= 10) {
    for (uint64_t d : {uint64_t{0} - 1, uint64_t{0}, uint64_t{1}}) {
      values.push_back(power + d);
      values.push_back(0 - (power + d));
    }
  }
  std::mt19937_64 rng(17);
  for (int i = 0; i < 20000; ++i) values.push_back(rng() >> (rng() % 64));
  for (bool as_signed : {false, true}) {
    std::string expected;
    for (uint64_t v : values) {
      char digits[24];
      char* end = as_signed ? std::to_chars(digits, digits + 24, static_cast<int64_t>(v)).ptr
                            : std::to_chars(digits, digits + 24, v).ptr;
      expected.append(digits, end) += '\n';
    }
    for (const io::Kernels* set : sets()) {
      // In batches of every size up to 40, ending anywhere in the buffer.
      std::string got;
      for (size_t i = 0, batch = 1; i < values.size(); i += batch, batch = batch % 40 + 1) {
        size_t n = std::min(batch, values.size() - i);
        size_t room = n * io::kDecimalLineRoom + io::kDecimalSlack;
        std::string buffer(room + 64, '?');
        char* end = set->decimal_lines(buffer.data(), values.data() + i, n, as_signed);
        got.append(buffer.data(), end);
        ASSERT_EQ(buffer.find_first_not_of('?', room), std::string::npos) << set->name << " " << n;
      }
      EXPECT_TRUE(got == expected) << set->name << (as_signed ? " signed" : " unsigned");
    }
  }
}

// The trade totals of every set agree with the scalar set's: on the edges
// of the rule (n below k, k below 2, totals at the top of the range), on
// quotients around 2^53 and 2^63 with k - 1 dividing n - 1 exactly and
// leaving 1 or k - 2, and on random pairs of every magnitude. In batches
// of every length up to 40, so that each pair that is not ok falls in
// every lane, and the pairs that are ok in full batches of 128.
TEST(Kernels, TradeTotals) {
  const io::Kernels& scalar = io::kernels_detail::scalar;
  constexpr int64_t kMax = INT64_MAX;
  constexpr int64_t kMin = INT64_MIN;
  std::vector<uint64_t> pairs;
  auto add = [&](int64_t n, int64_t k) {
    pairs.push_back(static_cast<uint64_t>(n));
    pairs.push_back(static_cast<uint64_t>(k));
  };
  // n below k, whatever k is; n = k; the sizes below 2; the smallest size,
  // and totals at the top of the range (2^62 + 2^62 - 1 is the last that
  // fits for k = 2).
  constexpr int64_t k62 = int64_t{1} << 62;
  constexpr int64_t kMax1 = kMax - 1;
  const int64_t edges[][2] = {
      {4, 3},         {3, 4},    {5, 5},      {-7, 3},      {-5, -3},      {0, kMin},
      {-3, -3},       {5, 1},    {5, 0},      {5, -3},      {kMin, kMin},  {kMax, kMin},
      {kMin, 1},      {kMax, 1}, {7, 2},      {1, 2},       {2, 2},        {0, 2},
      {kMin, 2},      {kMax, 2}, {kMax, 3},   {kMax, kMax}, {kMax1, kMax}, {kMax, kMax1},
      {kMax1, kMax1}, {k62, 2},  {k62 + 1, 2}};
  for (const auto& e : edges) add(e[0], e[1]);
  // n - 1 = q (k - 1) + d, for divisors and quotients around the powers
  // of two where doubles lose digits.
  std::vector<int64_t> sizes = {1, 2, 3, 5, 7, 10, 1000, 999999937};
  for (int shift : {26, 31, 32, 52, 53, 54, 61, 62}) {
    for (int64_t d : {-1, 0, 1}) sizes.push_back((int64_t{1} << shift) + d);
  }
  sizes.push_back(kMax - 2);
  sizes.push_back(kMax / 3);
  for (int64_t b : sizes) {
    for (int64_t q : sizes) {
      int64_t product = 0;
      if (__builtin_mul_overflow(q, b, &product)) continue;
      for (int64_t d : {int64_t{0}, int64_t{1}, b - 1, int64_t{-1}}) {
        int64_t a = 0;
        if (!__builtin_add_overflow(product, d, &a) && a < kMax) add(a + 1, b + 1);
      }
    }
  }
  std::mt19937_64 rng(29);
  for (int i = 0; i < 100000; ++i) {
    if (i % 16 == 0) {
      add(static_cast<int64_t>(rng()), static_cast<int64_t>(rng()));  // any two
    } else {
      // n and k of every magnitude, k at least 2.
      add(static_cast<int64_t>(rng() >> (1 + rng() % 63)),
          2 + static_cast<int64_t>(rng() >> (1 + rng() % 63)) % (kMax - 2));
    }
  }
  const size_t count = pairs.size() / 2;
  std::vector<uint64_t> want(count);
  std::vector<uint64_t> got(count);
  std::vector<uint64_t> fine;  // the pairs that are ok
  for (size_t i = 0; i < count; ++i) {
    if (scalar.trade_totals(&pairs[2 * i], 1, &want[0]) == 1) {
      fine.insert(fine.end(), &pairs[2 * i], &pairs[2 * i + 2]);
    }
  }
  for (const io::Kernels* set : sets()) {
    SCOPED_TRACE(set->name);
    for (size_t i = 0, batch = 1; i < count; i += batch, batch = batch % 40 + 1) {
      size_t n = std::min(batch, count - i);
      size_t ok = scalar.trade_totals(&pairs[2 * i], n, want.data());
      ASSERT_EQ(set->trade_totals(&pairs[2 * i], n, got.data()), ok) << "from pair " << i;
      for (size_t j = 0; j < ok; ++j) {
        ASSERT_EQ(got[j], want[j]) << static_cast<int64_t>(pairs[2 * (i + j)]) << " "
                                   << static_cast<int64_t>(pairs[2 * (i + j) + 1]);
      }
    }
    for (size_t i = 0; i < fine.size() / 2; i += 128) {
      size_t n = std::min<size_t>(128, fine.size() / 2 - i);
      ASSERT_EQ(scalar.trade_totals(&fine[2 * i], n, want.data()), n);
      ASSERT_EQ(set->trade_totals(&fine[2 * i], n, got.data()), n);
      EXPECT_TRUE(std::equal(got.begin(), got.begin() + n, want.begin())) << "from pair " << i;
    }
  }
}

// What comes after the end of the bytes is never looked at, not even by a
// window that ends there: the end falls on and around window edges, the
// last byte is a sign, a digit or a blank, and the bytes after it differ.
TEST(Kernels, NothingPastTheEndCounts) {
  const io::Kernels& scalar = io::kernels_detail::scalar;
  for (size_t size : {size_t{63}, size_t{64}, size_t{65}, size_t{127}, size_t{128}, size_t{129}}) {
    for (const char* last : {"-", "+", "7", " ", "-7", "x"}) {
      std::string text;
      while (text.size() + 2 < size) text += "1 ";
      text.resize(size - std::strlen(last), ' ');
      text += last;
      struct Result {
        size_t ints, numbers, words, lines, lists, i32, taken;
        const char *ints_at, *numbers_at, *words_at, *lines_at, *lists_at, *i32_at, *taken_at;
        bool ints_odd, numbers_odd, lists_odd;
        bool operator==(const Result&) const = default;
      };
      auto results = [&](const io::Kernels& k, const char* padding) {
        std::string padded = text + std::string(160, *padding);
        const char* begin = padded.data();
        const char* end = begin + text.size();
        Result r{};
        r.ints_at = r.numbers_at = r.words_at = r.lines_at = r.lists_at = r.i32_at = r.taken_at =
            begin;
        r.ints = k.skip_ints(r.ints_at, end, 1000, r.ints_odd);
        r.numbers = k.skip_numbers(r.numbers_at, end, 1000, r.numbers_odd);
        r.words = k.skip_words(r.words_at, end, 1000);
        r.lines = k.skip_lines(r.lines_at, end, 1000);
        r.lists = k.skip_lists(r.lists_at, end, 1000, r.lists_odd, kShapes[0]);
        int32_t values[200];
        r.i32 = k.scan_i32(r.i32_at, end, values, 200);
        uint32_t starts[200 + io::kWordSlack], ends[200 + io::kWordSlack];
        r.taken = k.take_words(r.taken_at, end, starts, ends, 200);
        // As offsets, to compare across buffers.
        for (const char** at : {&r.ints_at, &r.numbers_at, &r.words_at, &r.lines_at, &r.lists_at,
                                &r.i32_at, &r.taken_at}) {
          *at = reinterpret_cast<const char*>(*at - begin);
        }
        return r;
      };
      Result want = results(scalar, " ");
      for (const io::Kernels* set : sets()) {
        for (const char* padding : {"5", "x", "-", " ", "\n"}) {
          EXPECT_TRUE(results(*set, padding) == want)
              << set->name << ": " << size << " bytes ending in '" << last << "', then '" << padding
              << "'";
        }
      }
    }
  }
}

// Runs a splitting kernel of every set on `marked` without its '|', then
// `pad` bytes that must not count: it must pass `passed` instances, stop
// where the '|' was, and find `odd` (where given) an odd instance or none.
template <class Skip>
void expect_split(const char* marked, char pad, size_t passed, std::optional<bool> odd, Skip skip) {
  std::string text = marked;
  size_t mark = text.find('|');
  text.erase(mark, 1);
  std::string padded = text + std::string(128, pad);
  for (const io::Kernels* set : sets()) {
    const char* p = padded.data();
    bool found = !odd.value_or(false);
    EXPECT_EQ(skip(*set, p, padded.data() + text.size(), found), passed)
        << marked << " " << set->name;
    EXPECT_EQ(p - padded.data(), static_cast<ptrdiff_t>(mark)) << marked << " " << set->name;
    if (odd) {
      EXPECT_EQ(found, *odd) << marked << " " << set->name;
    }
  }
}

// Where the splitting kernels stop, by the scalar set's rules: a table of
// texts, with '|' where p ends and what the count and odd must be.
TEST(Kernels, SplittingRules) {
  struct Case {
    const char* text;  // '|' marks where p must end
    size_t n;
    size_t passed;
    bool odd;
  } ints[] = {
      {"1 2 3| ", 3, 3, false},        {"1| 2", 2, 1, false},  {"1 22| 3", 2, 2, false},
      {" -1 +2| 3 ", 2, 2, false},     {"12|-3", 2, 1, false}, {"12-3| ", 2, 2, false},
      {"5| x 6 ", 3, 1, true},         {"5|x ", 3, 1, true},   {"5| - 6 ", 3, 1, true},
      {"5| --6 ", 3, 1, true},         {"5| -", 3, 1, false},  {"|x", 1, 0, true},
      {"\t\n\v\f\r 7| ", 1, 1, false}, {"7| 8", 5, 1, false},  {"|", 1, 0, false},
  };
  // barter's and cubesum's: a sign may stand apart from its digits.
  const Case numbers[] = {
      {"- 5| 6", 3, 1, false},   {"-\n\t5 +  6| ", 3, 2, false}, {"5| - x", 3, 1, true},
      {"5| - -6 ", 3, 1, true},  {"5| -", 3, 1, false},          {"5| -  ", 3, 1, false},
      {"1 2 3| ", 3, 3, false},  {"5| x 6 ", 3, 1, true},        {"12-3| ", 2, 2, false},
      {"|- \x01 5", 1, 0, true},
  };
  for (auto [table, skip] :
       {std::pair{std::span<const Case>(ints), &io::Kernels::skip_ints},
        std::pair{std::span<const Case>(numbers), &io::Kernels::skip_numbers}}) {
    for (const Case& c : table) {
      expect_split(c.text, '9', c.passed, c.odd,
                   [&](const io::Kernels& set, const char*& p, const char* end, bool& odd) {
                     return (set.*skip)(p, end, c.n, odd);
                   });
    }
  }
  struct Lists {
    const char* text;  // '|' marks where p must end
    io::ListShape shape;
    size_t n;
    size_t passed;
    bool odd;
  } lists[] = {
      {"2 7 8 0 1 5| 9", {0, 1012, 1}, 3, 3, false},
      {"2 7 8| 3 1 2", {0, 1012, 1}, 3, 1, false},
      {"|0 ", {1, 1012, 1}, 1, 0, true},
      {"1 5| 1013 1", {0, 1012, 1}, 3, 1, true},
      {"1 5| -1 1", {0, 1012, 1}, 3, 1, true},
      {"-1| 2 2 4 5 6 7 8", {INT32_MIN, INT32_MAX, 3}, 1, 1, false},
      {"-1 1 1 2 3| 4", {INT32_MIN, INT32_MAX, 3}, 2, 2, false},
      {"00000000003 1 2 3| ", {0, 1012, 1}, 1, 1, false},
      {"0000000003 1 2 3| ", {0, 1012, 1}, 1, 1, false},
      {"-0000000000000000000001| 1 2 3", {INT32_MIN, INT32_MAX, 1}, 1, 1, false},
      {"0000000000000000000000| ", {0, 1012, 1}, 1, 1, false},
      {"|000000000000000002147483648 1", {INT32_MIN, INT32_MAX, 1}, 1, 0, true},
      {"|00000000001013 1", {0, 1012, 1}, 1, 0, true},
      {"|2147483648 1", {INT32_MIN, INT32_MAX, 1}, 1, 0, true},
      {"-2147483648| 1", {INT32_MIN, INT32_MAX, 1}, 1, 1, false},
      {"1 5| 2 6 x", {0, 1012, 1}, 3, 1, true},
      {"1 5| 2 6 - 7", {0, 1012, 1}, 3, 1, true},
      {"1 5 2 6 7| ", {0, 1012, 1}, 3, 2, false},
      {"1 5| 2", {0, 1012, 1}, 3, 1, false},
      {"1 5|-2 6-7-8", {0, 1012, 1}, 3, 1, true},
      {"1 5-2| 6-7 8", {INT32_MIN, INT32_MAX, 1}, 3, 2, false},
  };
  for (const Lists& c : lists) {
    expect_split(c.text, '9', c.passed, c.odd,
                 [&](const io::Kernels& set, const char*& p, const char* end, bool& odd) {
                   return set.skip_lists(p, end, c.n, odd, c.shape);
                 });
  }
  struct Words {
    const char* text;
    size_t n, passed;
  } words[] = {
      {"ab cd| ", 2, 2}, {"ab| cd", 2, 1}, {" a|\tb", 1, 1}, {"|abc", 1, 0}, {"\x01\xff|\n", 1, 1}};
  for (const Words& c : words) {
    expect_split(c.text, 'x', c.passed, std::nullopt,
                 [&](const io::Kernels& set, const char*& p, const char* end, bool&) {
                   return set.skip_words(p, end, c.n);
                 });
  }
}

}  // namespace
