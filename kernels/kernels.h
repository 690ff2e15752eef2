// The scanning core: the loops that look at every byte of the input, over
// whole buffered blocks at a time. One interface, one set of kernels per
// instruction set (kernels_<set>.cc), picked once at start-up. The portable
// scalar set is written on its own and is the reference the others are
// tested against: on the same bytes every set returns the same results.
// The vector sets write each kernel once (kernels_vector.h), over a vector
// type each set defines.
//
// Whitespace is exactly the bytes 9 to 13 and 32.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/isa.h"

namespace io {

// Those that take whole words or integers (take_words, the skip_ kernels,
// scan_i32, scan_u64) look at 64 bytes at a time, and may read up to 64
// bytes past end; they make no use of them.
struct Kernels {
  const char* name;

  // The first byte of [p, end) that is not whitespace, or end.
  const char* (*skip_space)(const char* p, const char* end);
  // The first whitespace byte of [p, end), or end.
  const char* (*find_space)(const char* p, const char* end);
  // The words of [p, end) that end before end (whitespace follows them
  // there), up to `max`: word i runs from p + starts[i] to p + ends[i]
  // (offsets from p as it was). Moves p to the end of the last word taken
  // (or leaves it, if none) and returns how many were taken. The arrays
  // need room for max + kWordSlack entries, which may be written.
  size_t (*take_words)(const char*& p, const char* end, uint32_t* starts, uint32_t* ends,
                       size_t max);
  // For splitting the input where instances end. Each moves p past up to
  // n items of [p, end) that are whole there, and returns how many:
  //
  // skip_ints: integers as "%d" reads them (whitespace, then digits with
  // perhaps a sign directly before them), each with the byte that ends
  // it before end; p ends right after the last one's digits. Stops before
  // anything else (a byte that cannot be part of an integer, a sign not
  // directly followed by a digit), and sets `odd` when that kept it from
  // passing n.
  size_t (*skip_ints)(const char*& p, const char* end, size_t n, bool& odd);
  // skip_numbers: the same for the numbers of barter and cubesum, whose
  // sign may be followed by whitespace before its digits.
  size_t (*skip_numbers)(const char*& p, const char* end, size_t n, bool& odd);
  // skip_words: words followed by whitespace before end; p ends at the
  // whitespace after the last one.
  size_t (*skip_words)(const char*& p, const char* end, size_t n);
  // skip_lines: line feeds; p ends right after the last one.
  size_t (*skip_lines)(const char*& p, const char* end, size_t n);
  // skip_lists: lists of integers, each a length, which must be plain
  // (perhaps a sign directly before digits, of which all but ten are
  // leading zeros, in the signed 32-bit range) and within the shape's
  // bounds, then max(length, 0) * per_item
  // integers as skip_ints reads them; p ends right after the last one's
  // last integer. Sets `odd` where a length is not plain or out of bounds,
  // or where skip_ints would, when that kept it from passing n.
  size_t (*skip_lists)(const char*& p, const char* end, size_t n, bool& odd,
                       const struct ListShape& shape);

  // The number of line feeds in [p, end).
  size_t (*count_lines)(const char* p, const char* end);

  // The first byte of [p, end) equal to c, or end.
  const char* (*find_byte)(const char* p, const char* end, char c);
  // How many bytes a[0 ..) and b[0 ..) have in common before they first
  // differ, counting no further than n.
  size_t (*common_prefix)(const char* a, const char* b, size_t n);

  // For each byte s[j] of s[0 .. n), where it occurs in the 64 * words
  // bytes at `window` (words is 1 or 2): bit i of masks[words * j + w] is
  // set when window[64 * w + i] == s[j].
  void (*match_masks)(const char* window, size_t words, const char* s, size_t n, uint64_t* masks);

  // Up to `max` integers as "%d" reads them, taken from [p, end) while each
  // is plain: whitespace, an optional sign directly followed by 1 to 10
  // digits, the byte after them there (before end), and a value in the
  // signed 32-bit range. Stops before the first integer that is not plain,
  // for the bytewise scanner to take. Returns how many were taken and
  // moves p past the last of them. May read up to 64 bytes past end, and
  // makes no use of them.
  size_t (*scan_i32)(const char*& p, const char* end, int32_t* out, size_t max);

  // The same for the integers of barter and cubesum: a sign, if any,
  // directly followed by 1 to 20 digits; the value is taken modulo 2^64,
  // and a minus negates modulo 2^64.
  size_t (*scan_u64)(const char*& p, const char* end, uint64_t* out, size_t max);

  // The sum of v[0 .. n), and in `magnitudes` the sum of their absolute
  // values (n below 2^32, so neither overflows).
  int64_t (*sum_i32)(const int32_t* v, size_t n, uint64_t& magnitudes);
  // How many of v[0 .. n) are greater than t.
  size_t (*count_greater)(const int32_t* v, size_t n, int32_t t);

  // Writes each of v[0 .. n) in decimal and a line feed at `to`, as
  // two's-complement values with a minus before the negative ones when
  // `as_signed`; returns the end. Needs room for kDecimalLineRoom bytes a
  // value, and kDecimalSlack more.
  char* (*decimal_lines)(char* to, const uint64_t* v, size_t n, bool as_signed);

  // The trade totals of barter (trade.h) of the n pairs n, k at
  // pairs[2 * i], pairs[2 * i + 1], as two's-complement values: how many
  // leading pairs are ok, each with its total in totals[i]. May write
  // totals up to totals[n - 1] past the first pair that is not ok.
  size_t (*trade_totals)(const uint64_t* pairs, size_t n, uint64_t* totals);
};

// The lists skip_lists passes: the lengths it takes, and the integers each
// item of a list holds.
struct ListShape {
  int32_t shortest;
  int32_t longest;
  uint32_t per_item;
};

constexpr size_t kWordSlack = 64;
constexpr size_t kDecimalLineRoom = 22;
constexpr size_t kDecimalSlack = 64;

// The set of each instruction set. The vector sets are only to be called
// where supported() says the processor runs them.
const Kernels& kernels_for(Isa isa);

// The sets this machine can run, best first; the scalar set is always the
// last. For tests.
size_t available_kernels(const Kernels** sets, size_t capacity);

// The set in use, that of isa().
inline const Kernels& kernels() {
  static const Kernels& chosen = kernels_for(isa());
  return chosen;
}

namespace kernels_detail {
// The scalar decimal_lines, which the SSE2, AVX2 and NEON sets use as well.
char* portable_decimal_lines(char* to, const uint64_t* v, size_t n, bool as_signed);
// The scalar trade_totals, which the SSE2, AVX2 and NEON sets use as well.
size_t portable_trade_totals(const uint64_t* pairs, size_t n, uint64_t* totals);

extern const Kernels scalar;
#if defined(__x86_64__)
extern const Kernels sse2;
extern const Kernels avx2;
extern const Kernels avx512;
#endif
#if defined(IO_KERNELS_NEON)
extern const Kernels neon;
#endif
}  // namespace kernels_detail

}  // namespace io
