#include "splice/pairs.h"

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "kernels/isa.h"

namespace {

// A pair's two answer lines as the line-at-a-time path writes them, and its
// length, or nothing where a line is too long, unfinished or without its
// markers or dots (which that path reads, and reports, itself).
struct Pair {
  size_t length;
  std::string answer;
};
std::optional<Pair> reference(std::string_view text) {
  constexpr auto npos = std::string_view::npos;
  size_t a_end = text.find('\n');
  if (a_end == npos || a_end > splice::kMaxLineA) return std::nullopt;
  std::string_view a = text.substr(0, a_end);
  size_t at[4];
  at[0] = a.find('<');
  at[1] = at[0] == npos ? npos : a.find('>', at[0] + 1);
  at[2] = at[1] == npos ? npos : a.find('<', at[1] + 1);
  at[3] = at[2] == npos ? npos : a.find('>', at[2] + 1);
  if (at[3] == npos) return std::nullopt;
  std::string_view s1 = a.substr(0, at[0]), s2 = a.substr(at[0] + 1, at[1] - at[0] - 1),
                   s3 = a.substr(at[1] + 1, at[2] - at[1] - 1),
                   s4 = a.substr(at[2] + 1, at[3] - at[2] - 1), s5 = a.substr(at[3] + 1);
  for (std::string_view s : {s2, s3, s4, s5}) {
    if (s.size() > splice::kMaxPiece) return std::nullopt;
  }
  std::string_view rest = text.substr(a_end + 1);
  size_t b_end = rest.find('\n');
  if (b_end == npos || b_end > splice::kMaxLineB) return std::nullopt;
  std::string_view b = rest.substr(0, b_end);
  size_t dots = b.find("...");
  if (dots == npos) return std::nullopt;
  std::string answer;
  for (std::string_view s : {s1, s2, s3, s4, s5}) answer += s;
  answer += '\n';
  for (std::string_view s : {b.substr(0, dots), s4, s3, s2, s5}) answer += s;
  answer += '\n';
  return Pair{a_end + 1 + b_end + 1, answer};
}

// Random bytes for a line or a piece, rich in the bytes the scan looks for.
std::string noise(std::mt19937_64& rng, size_t length) {
  static const char bytes[] = {'x', 'y', '.', '.', '<', '>', '\r', '\t', ' ', '\0', '\xff', 'z'};
  std::string s;
  for (size_t i = 0; i < length; ++i) s += bytes[rng() % (rng() % 4 == 0 ? 12 : 3)];
  return s;
}
// A length near one of the limits, or a short one.
size_t some_length(std::mt19937_64& rng) {
  static const size_t near[] = {0, 1, 2, 63, 64, 65, 110, 111, 112, 126, 127, 128};
  return rng() % 3 == 0 ? near[rng() % std::size(near)] : rng() % 24;
}
std::string random_pair(std::mt19937_64& rng) {
  std::string a;
  if (rng() % 8 == 0) {
    a = noise(rng, some_length(rng));
  } else {
    a = noise(rng, rng() % 8);
    for (char marker : {'<', '>', '<', '>'}) a += marker + noise(rng, some_length(rng) % 40);
    if (rng() % 6 == 0) a += noise(rng, some_length(rng));
  }
  std::string b = noise(rng, some_length(rng) % 70);
  if (rng() % 8 != 0) b += "...";
  b += noise(rng, some_length(rng) % 60);
  return a + '\n' + b + '\n';
}

using Take = size_t (*)(const char*&, const char*, char*&, size_t);

// Takes the pairs of `text` with `take` and checks them against the
// reference: the same answers, p moved past exactly the pairs taken, none
// declined that the reference takes and that lies `reach` bytes or more
// before the end. Past the end lie bytes that would change an answer if
// they were read as part of it.
void check(Take take, const std::string& text, size_t reach) {
  std::string buffer = text + std::string(512, '\n');
  for (size_t i = text.size(); i < buffer.size(); i += 3) buffer[i] = i % 2 ? '<' : '.';
  std::vector<char> out(64 * splice::kPairRoom + 1024);
  const char* p = buffer.data();
  const char* end = p + text.size();
  char* to = out.data();
  size_t taken = take(p, end, to, 64);

  std::string_view rest = text;
  std::string expected;
  size_t expected_bytes = 0;  // of the pairs taken
  size_t would_take = 0;
  while (would_take < 64) {
    auto pair = reference(rest);
    if (!pair) break;
    if (would_take < taken) {
      expected += pair->answer;
      expected_bytes += pair->length;
    }
    if (would_take < taken || rest.size() >= reach) ++would_take;
    rest.remove_prefix(pair->length);
  }
  ASSERT_EQ(taken, would_take) << text;
  EXPECT_EQ(std::string_view(out.data(), to - out.data()), expected) << text;
  EXPECT_EQ(static_cast<size_t>(p - buffer.data()), expected_bytes) << text;
}

// The ways this machine runs: the portable way takes every pair whole in
// the buffer, the AVX-512 way every one 256 bytes or more before its end.
struct Way {
  Take take;
  size_t reach;
};
std::vector<Way> ways() {
  std::vector<Way> all = {{splice::detail::take_pairs_portable, 0}};
  if (io::supported(io::Isa::avx512)) all.push_back({splice::detail::take_pairs_avx512, 256});
  return all;
}

// Each way against the reference, on random pairs with stray markers and
// dots, lines and pieces at and past their limits, and the text cut at
// every kind of place.
TEST(Pairs, EachWayAgreesWithTheReference) {
  std::mt19937_64 rng(4);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    size_t pairs = 1 + rng() % 12;
    for (size_t i = 0; i < pairs; ++i) text += random_pair(rng);
    if (rng() % 3 == 0) text.resize(rng() % (text.size() + 1));
    for (const Way& way : ways()) check(way.take, text, way.reach);
  }
}

// The fixed cases: markers only in order count, a '>' before the first '<'
// and a '<' inside s2 are text; the longest lines and pieces are taken,
// one byte more is not.
TEST(Pairs, FixedCases) {
  const std::string cases[] = {
      "a<b>c<d>e\nf...g\n",
      ">a<b<c>d<e>f>\n.....\n",
      "<>\n...\n<><>\n...\n",
      std::string(2, 'x') + '<' + std::string(111, 'y') + "><>\n" + std::string(108, '.') + "\n",
      "<><>" + std::string(123, 'z') + "\n" + std::string(111, '.') + "\n",
      "<><>" + std::string(124, 'z') + "\n...\n",
      "<><>" + std::string(111, 'z') + "\n...\n",
      "<><>" + std::string(112, 'z') + "\n...\n",
      "x<" + std::string(112, 'y') + "><>\n...\n",
      // A long pair whose line B the buffer's end cuts short.
      "<" + std::string(58, 'z') + "><" + std::string(58, 'z') + ">\n..." + std::string(100, 'b'),
      "a<b>c<d>e\n" + std::string(112, '.') + "\n",
      "a<b>c<d\nf...g\n",
      "a<b>c<d>e\nf..g\n",
  };
  for (const std::string& text : cases) {
    // Far from the end, then as the buffer's last bytes.
    std::string far;
    for (int i = 0; i < 8; ++i) far += text;
    for (const Way& way : ways()) {
      check(way.take, far, way.reach);
      check(way.take, text, way.reach);
    }
  }
}

}  // namespace
