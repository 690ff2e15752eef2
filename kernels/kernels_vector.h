// The kernels of the vector sets, each written once over a vector type V
// that a set's file (kernels_<set>.cc) defines, and the table they make:
// a new set is a vector type and a file. A set may put kernels of its own
// in the table where its instructions do more (AVX-512), or where another
// set serves it better (AVX2's find_byte on fewer bytes than a vector).
//
// The set's file includes this after enabling its instructions, and the
// headers this includes before that, so that only the kernels are
// compiled for them. Everything here has internal linkage: each set's
// copy keeps its own instructions. The rules are those of the scalar set,
// which the vectors only speed up. The loops over the vectors of 64 bytes
// are written out (#pragma GCC unroll), so that each vector's masks take
// their place with a constant shift.
//
// A vector type offers, as static members:
//
//   kWidth                 the bytes of a vector: 16, 32 or 64
//   Bytes load(p)          kWidth bytes from p
//   Bytes splat(c)         c in every byte
//   Matches equal(a, b), space(b), digit(b)
//                          where a byte of a equals that of b, a byte of b
//                          is whitespace, is a digit
//   Mask mask(m)           matches as an integer, kBitsPerByte bits a byte,
//                          the first byte lowest; kAll has every byte's
//   Mask differ(a, b)      where a byte of a differs from that of b
//   unsigned first(m)      the first byte a Mask marks, which must not be 0
//   uint64_t bits(m[64 / kWidth])
//                          where Mask has more than a bit a byte: the
//                          matches of the vectors of 64 bytes, a bit a
//                          byte, and bits(a, b, mask_a, mask_b) for two
//                          such windows at once
//   Counts zero(), count(counts, m), size_t sum(counts)
//                          counters of matches: count adds those of m, sum
//                          tells how many they hold; they take those of
//                          kCountRoom vectors (255 for a byte a place,
//                          SIZE_MAX for a count in an integer)
//   kLanes, Ints load(const int32_t*), Ints splat_ints(t)
//                          vectors of 32-bit integers, and on them:
//   Wide zero_wide(), add_signed(w, x), add_magnitudes(w, x),
//   uint64_t total(w)      sums of the lanes in 64 bits: x as signed
//                          values, or their absolute values as unsigned ones
//   IntMatches greater(x, t), IntCounts zero_ints(), count_ints(counts, m),
//   size_t total_ints(counts)
//                          where a lane of x is greater than t; counters of
//                          those, which take kIntCountRoom integers (2^31
//                          for 32 bits a lane, whose sum then stays in 32
//                          bits; SIZE_MAX for a count in an integer)
//   size_t positions(m, offset, to)
//                          if the set has it: writes offset + the place of
//                          each bit of m at `to`, in order, and returns how
//                          many (each place a bit at a time otherwise)
//   unsigned nth_bit(m, k) if the set has a quick way: the place of bit k
//                          (from 0) among the set bits of m (a bit at a
//                          time otherwise)
//   kMaskedLoads           whether it loads fewer bytes than a vector holds
//                          (into mask registers): then load(p, n) and
//                          load(const int32_t*, n) read only n bytes or
//                          lanes (the rest are 0), and part(n) and
//                          int_part(n) are the Mask and IntMatches of the
//                          first n
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/digits.h"
#include "kernels/kernels.h"
#include "kernels/kernels_split.h"
#include "kernels/kernels_window.h"

namespace {

using io::digits::is_space;

// What search() loads: whole vectors, or only the first n bytes of one.
template <class V>
struct Whole {
  typename V::Bytes operator()(const char* q) const { return V::load(q); }
};
template <class V>
struct Part {
  size_t n;
  typename V::Bytes operator()(const char* q) const { return V::load(q, n); }
};

// The first place of [p, end) where `found` marks a byte, or end: a vector
// at a time, the last of them the one that ends at end, where the bytes
// before p have been searched already. Fewer bytes than a vector are
// loaded alone where the set can (masked loads), else taken one at a time.
// The places are pointers, or offsets from the bytes searched.
// found(load, at) is the Mask of the vector at `at` as load(q) reads the
// bytes at q; byte(at) tells whether the byte at `at` is marked.
template <class V, class Place, class Found, class Byte>
inline Place search(Place p, Place end, Found found, Byte byte) {
  auto n = static_cast<size_t>(end - p);
  if (n < V::kWidth) {
    if constexpr (V::kMaskedLoads) {
      auto m = found(Part<V>{n}, p) & V::part(n);
      return m ? p + V::first(m) : end;
    } else {
      while (p != end && !byte(p)) ++p;
      return p;
    }
  }
  do {
    if (auto m = found(Whole<V>{}, p)) return p + V::first(m);
    p += V::kWidth;
    n = static_cast<size_t>(end - p);
  } while (n > V::kWidth);
  if (n == 0) return end;
  // The vector that ends at end, less the bytes already searched.
  const Place last = end - V::kWidth;
  auto m = found(Whole<V>{}, last) >> (V::kBitsPerByte * static_cast<unsigned>(V::kWidth - n));
  return m ? last + (V::kWidth - n) + V::first(m) : end;
}

template <class V>
const char* skip_space(const char* p, const char* end) {
  return search<V>(
      p, end, [](auto load, const char* at) { return ~V::mask(V::space(load(at))) & V::kAll; },
      [](const char* at) { return !is_space(*at); });
}

template <class V>
const char* find_space(const char* p, const char* end) {
  return search<V>(
      p, end, [](auto load, const char* at) { return V::mask(V::space(load(at))); },
      [](const char* at) { return is_space(*at); });
}

template <class V>
const char* find_byte(const char* p, const char* end, char c) {
  const auto wanted = V::splat(c);
  return search<V>(
      p, end, [&](auto load, const char* at) { return V::mask(V::equal(load(at), wanted)); },
      [c](const char* at) { return *at == c; });
}

template <class V>
size_t common_prefix(const char* a, const char* b, size_t n) {
  return search<V>(
      size_t{0}, n, [&](auto load, size_t i) { return V::differ(load(a + i), load(b + i)); },
      [&](size_t i) { return a[i] != b[i]; });
}

template <class V>
size_t count_lines(const char* p, const char* end) {
  constexpr unsigned kVectors = 64 / V::kWidth;  // in 64 bytes
  const auto lf = V::splat('\n');
  size_t lines = 0;
  while (static_cast<size_t>(end - p) >= V::kWidth) {
    // The counters take the matches of kVectors vectors in 64 bytes, for
    // at most kCountRoom / kVectors times 64 bytes, and then the whole
    // vectors of fewer than 64 bytes left: at most kCountRoom (kVectors
    // divides kCountRoom + 1).
    constexpr size_t kMost = V::kCountRoom / kVectors;
    auto counts = V::zero();
    size_t blocks = static_cast<size_t>(end - p) / 64;
    const char* stop = p + 64 * (blocks < kMost ? blocks : kMost);
    for (; p != stop; p += 64) {
#pragma GCC unroll 4
      for (unsigned i = 0; i < kVectors; ++i) {
        counts = V::count(counts, V::equal(V::load(p + V::kWidth * i), lf));
      }
    }
    if (end - p < 64) {
      for (; static_cast<size_t>(end - p) >= V::kWidth; p += V::kWidth) {
        counts = V::count(counts, V::equal(V::load(p), lf));
      }
    }
    lines += V::sum(counts);
  }
  if constexpr (V::kMaskedLoads) {
    auto rest = static_cast<size_t>(end - p);
    if (rest) lines += V::sum(V::count(V::zero(), V::equal(V::load(p, rest), lf) & V::part(rest)));
  } else {
    for (; p != end; ++p) lines += *p == '\n';
  }
  return lines;
}

// The masks of windows of 64 bytes, a bit a byte, from the matches of
// their vectors: side by side where a vector's Mask has a bit a byte, else
// as the set makes them.
template <class V>
using WindowMatches = typename V::Matches[64 / V::kWidth];

template <class V>
uint64_t bits(const WindowMatches<V>& m) {
  if constexpr (V::kBitsPerByte == 1) {
    uint64_t b = 0;
#pragma GCC unroll 4
    for (unsigned i = 0; i < 64 / V::kWidth; ++i) b |= uint64_t{V::mask(m[i])} << (V::kWidth * i);
    return b;
  } else {
    return V::bits(m);
  }
}

template <class V>
void bits(const WindowMatches<V>& a, const WindowMatches<V>& b, uint64_t& mask_a,
          uint64_t& mask_b) {
  if constexpr (V::kBitsPerByte == 1) {
    mask_a = bits<V>(a);
    mask_b = bits<V>(b);
  } else {
    V::bits(a, b, mask_a, mask_b);
  }
}

template <class V>
void match_masks(const char* window, size_t words, const char* s, size_t n, uint64_t* masks) {
  constexpr unsigned kVectors = 64 / V::kWidth;
  using Matches = WindowMatches<V>;
  typename V::Bytes bytes[2][kVectors];
#pragma GCC unroll 4
  for (unsigned i = 0; i < kVectors; ++i) bytes[0][i] = V::load(window + V::kWidth * i);
  auto matches = [&](unsigned w, char c, Matches& m) {
    const auto wanted = V::splat(c);
#pragma GCC unroll 4
    for (unsigned i = 0; i < kVectors; ++i) m[i] = V::equal(bytes[w][i], wanted);
  };
  Matches a, b;
  if (words == 2) {
#pragma GCC unroll 4
    for (unsigned i = 0; i < kVectors; ++i) bytes[1][i] = V::load(window + 64 + V::kWidth * i);
    for (size_t j = 0; j < n; ++j) {
      matches(0, s[j], a);
      matches(1, s[j], b);
      bits<V>(a, b, masks[2 * j], masks[2 * j + 1]);
    }
    return;
  }
  // One window: where the set makes the masks of two windows at once, two
  // bytes of s at a time.
  size_t j = 0;
  if constexpr (V::kBitsPerByte != 1) {
    for (; n - j >= 2; j += 2) {
      matches(0, s[j], a);
      matches(0, s[j + 1], b);
      bits<V>(a, b, masks[j], masks[j + 1]);
    }
  }
  for (; j < n; ++j) {
    matches(0, s[j], a);
    masks[j] = bits<V>(a);
  }
}

template <class V>
int64_t sum_i32(const int32_t* v, size_t n, uint64_t& magnitudes) {
  auto sums = V::zero_wide(), sizes = sums;
  size_t i = 0;
  for (; n - i >= V::kLanes; i += V::kLanes) {
    auto x = V::load(v + i);
    sums = V::add_signed(sums, x);
    sizes = V::add_magnitudes(sizes, x);
  }
  uint64_t sum = 0, rest_sizes = 0;
  if constexpr (V::kMaskedLoads) {
    if (i < n) {
      auto x = V::load(v + i, n - i);
      sums = V::add_signed(sums, x);
      sizes = V::add_magnitudes(sizes, x);
    }
  } else {
    for (; i < n; ++i) {
      sum += static_cast<uint64_t>(int64_t{v[i]});
      rest_sizes += v[i] < 0 ? 0 - static_cast<uint64_t>(int64_t{v[i]}) : uint64_t(v[i]);
    }
  }
  magnitudes = rest_sizes + V::total(sizes);
  return static_cast<int64_t>(sum + V::total(sums));
}

template <class V>
size_t count_greater(const int32_t* v, size_t n, int32_t t) {
  const auto threshold = V::splat_ints(t);
  size_t count = 0;
  size_t i = 0;
  while (n - i >= V::kLanes) {
    size_t stop = n - i > V::kIntCountRoom ? i + V::kIntCountRoom : n;
    auto counts = V::zero_ints();
    for (; stop - i >= V::kLanes; i += V::kLanes) {
      counts = V::count_ints(counts, V::greater(V::load(v + i), threshold));
    }
    count += V::total_ints(counts);
  }
  if constexpr (V::kMaskedLoads) {
    if (i < n) {
      auto greater = V::greater(V::load(v + i, n - i), threshold) & V::int_part(n - i);
      count += V::total_ints(V::count_ints(V::zero_ints(), greater));
    }
  } else {
    for (; i < n; ++i) count += v[i] > t;
  }
  return count;
}

// The window scanners of kernels_window.h and kernels_split.h take a
// window's classes as this makes them.
template <class V>
struct Window {
  static constexpr unsigned kVectors = 64 / V::kWidth;

  static void classify(const char* p, Classes& c) {
    if constexpr (V::kBitsPerByte == 1) {
      // Each vector's masks in place at once.
      c = {};
#pragma GCC unroll 4
      for (unsigned i = 0; i < kVectors; ++i) {
        const auto b = V::load(p + V::kWidth * i);
        const unsigned at = V::kWidth * i;
        c.space |= uint64_t{V::mask(V::space(b))} << at;
        c.digit |= uint64_t{V::mask(V::digit(b))} << at;
        c.minus |= uint64_t{V::mask(V::equal(b, V::splat('-')))} << at;
        c.plus |= uint64_t{V::mask(V::equal(b, V::splat('+')))} << at;
      }
    } else {
      folded(p, c);
    }
  }

  // The classes from the matches of all the vectors at once, as the set
  // makes masks (NEON): out of line, where the scanners that take them
  // keep their registers for the integers.
  [[gnu::noinline]] static void folded(const char* p, Classes& c) {
    WindowMatches<V> space, digit, minus, plus;
#pragma GCC unroll 4
    for (unsigned i = 0; i < kVectors; ++i) {
      const auto b = V::load(p + V::kWidth * i);
      space[i] = V::space(b);
      digit[i] = V::digit(b);
      minus[i] = V::equal(b, V::splat('-'));
      plus[i] = V::equal(b, V::splat('+'));
    }
    bits<V>(space, digit, c.space, c.digit);
    bits<V>(minus, plus, c.minus, c.plus);
  }

  // Bit i is set where p[i] is whitespace, for i < 64.
  static uint64_t spaces(const char* p) {
    WindowMatches<V> space;
#pragma GCC unroll 4
    for (unsigned i = 0; i < kVectors; ++i) space[i] = V::space(V::load(p + V::kWidth * i));
    return bits<V>(space);
  }

  // The place of bit k (from 0) among the set bits of m, which has more.
  static unsigned nth_bit(uint64_t m, unsigned k) {
    if constexpr (requires { V::nth_bit(m, k); }) {
      return V::nth_bit(m, k);
    } else {
      for (; k > 0; --k) m &= m - 1;
      return static_cast<unsigned>(__builtin_ctzll(m));
    }
  }

  static uint64_t line_feeds(const char* p) {
    WindowMatches<V> lf;
#pragma GCC unroll 4
    for (unsigned i = 0; i < kVectors; ++i) {
      lf[i] = V::equal(V::load(p + V::kWidth * i), V::splat('\n'));
    }
    return bits<V>(lf);
  }
};

// Writes offset + the place of each bit of m, in order, at `to`, and
// returns how many: a bit at a time, or as the set does it at once.
template <class V>
size_t positions(uint64_t m, uint32_t offset, uint32_t* to) {
  if constexpr (requires { V::positions(m, offset, to); }) {
    return V::positions(m, offset, to);
  } else {
    size_t n = 0;
    for (; m; m &= m - 1) to[n++] = offset + static_cast<uint32_t>(__builtin_ctzll(m));
    return n;
  }
}

// The words of [p, end) a window at a time: where they start, and the
// whitespace right after each, from the whitespace of 64 bytes and whether
// the byte before them is in a word.
template <class V>
size_t take_words(const char*& p, const char* end, uint32_t* starts, uint32_t* ends, size_t max) {
  const char* from = p;
  size_t begun = 0, ended = 0;
  uint64_t in_word = 0;  // 1 when the byte before the window is in a word
  for (const char* at = p; at < end && ended < max; at += 64) {
    auto there = static_cast<size_t>(end - at);
    uint64_t known = below(static_cast<unsigned>(there < 64 ? there : 64));
    uint64_t space = Window<V>::spaces(at) & known;
    uint64_t word = ~space & known;
    uint64_t before = word << 1 | in_word;
    in_word = word >> 63;
    auto offset = static_cast<uint32_t>(at - from);
    begun += positions<V>(word & ~before, offset, starts + begun);
    ended += positions<V>(space & before, offset, ends + ended);
  }
  size_t n = ended < max ? ended : max;
  if (n > 0) p = from + ends[n - 1];
  return n;
}

// The kernels a vector type makes, as a set's table: a set may put its own
// in place of some.
template <class V>
constexpr io::Kernels vector_kernels(const char* name) {
  return {
      .name = name,
      .skip_space = skip_space<V>,
      .find_space = find_space<V>,
      .take_words = take_words<V>,
      .skip_ints = skip_ints<Window<V>>,
      .skip_numbers = skip_numbers<Window<V>>,
      .skip_words = skip_words<Window<V>>,
      .skip_lines = skip_lines<Window<V>>,
      .skip_lists = skip_lists<Window<V>>,
      .count_lines = count_lines<V>,
      .find_byte = find_byte<V>,
      .common_prefix = common_prefix<V>,
      .match_masks = match_masks<V>,
      .scan_i32 = scan_windows<Window<V>, I32>,
      .scan_u64 = scan_windows<Window<V>, U64>,
      .sum_i32 = sum_i32<V>,
      .count_greater = count_greater<V>,
      .decimal_lines = io::kernels_detail::portable_decimal_lines,
      .trade_totals = io::kernels_detail::portable_trade_totals,
  };
}

}  // namespace
