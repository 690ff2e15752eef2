#include "subseq/match.h"

#include <random>
#include <string>

#include "gtest/gtest.h"
#include "kernels/isa.h"

namespace {

bool literal(const std::string& s, const std::string& t) {
  size_t j = 0;
  for (size_t i = 0; i < t.size() && j < s.size(); ++i) j += s[j] == t[i];
  return j == s.size();
}

// Every way agrees with the literal scan: the short ways on texts of every
// length up to the longest they take (each side of 64), the general one
// on longer texts, and the scan of a text that arrives in pieces.
TEST(Match, EveryWayAgreesWithTheLiteralScan) {
  std::mt19937_64 rng(99);
  for (int round = 0; round < 40000; ++round) {
    size_t letters = 1 + rng() % 4;
    // Zero bytes among the letters now and then: the short ways read the
    // text into vectors with zeros after it.
    char first = round % 5 == 0 ? '\0' : 'a';
    std::string t(rng() % 300, 0), s(rng() % 12, 0);
    for (char& c : t) c = static_cast<char>(first + rng() % letters);
    for (char& c : s) c = static_cast<char>(first + rng() % (letters + 1));
    if (round % 2 == 0) {
      // Most of the text, with a byte added here and there: the answer
      // turns on the last bytes of the text.
      s.clear();
      for (char c : t) {
        if (rng() % 8 != 0) s += c;
        if (rng() % 40 == 0) s += static_cast<char>(first + rng() % letters);
      }
    }
    bool want = literal(s, t);
    SCOPED_TRACE(s + " in " + t);
    EXPECT_EQ(subseq::is_subsequence(s, t), want);
    if (t.size() <= subseq::kShortText && s.size() <= t.size()) {
      EXPECT_EQ(subseq::detail::short_portable(s, t), want);
      if (io::supported(io::Isa::avx512)) {
        EXPECT_EQ(subseq::detail::short_avx512(s, t), want);
      }
    }
    size_t matched = 0;
    for (size_t at = 0; at < t.size();) {
      size_t piece = std::min(t.size() - at, 1 + rng() % 70);
      matched = subseq::match_on(s, matched, t.data() + at, t.data() + at + piece);
      at += piece;
    }
    EXPECT_EQ(matched == s.size(), want);
  }
}

}  // namespace
