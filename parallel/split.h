// Helpers for the programs' split(): the values their cuts depend on.
#pragma once

#include <cstdint>

#include "io/digits.h"
#include "io/kernels.h"

namespace parallel {

// The integer at p, if it is plain and whole before end ("%d": perhaps a
// sign directly before up to ten digits, in the signed 32-bit range):
// moves p past it. False where it is not: then `odd` tells apart an
// integer that is whole but unusual, or something else, from one the bytes
// end before.
inline bool next_int(const io::Kernels& k, const char*& p, const char* end, int32_t& value,
                     bool& odd) {
  // Lengths and counts are mostly a few digits after a blank or two: a
  // byte at a time is quicker than a window of 64.
  const char* q = p;
  while (q != end && io::digits::is_space(static_cast<unsigned char>(*q))) ++q;
  bool negative = q != end && *q == '-';
  if (q != end && (*q == '-' || *q == '+')) ++q;
  const char* digits = q;
  int64_t magnitude = 0;
  while (q != end && io::digits::is_digit(static_cast<unsigned char>(*q)) && q - digits < 10) {
    magnitude = magnitude * 10 + (*q++ - '0');
  }
  if (q != end && q != digits && !io::digits::is_digit(static_cast<unsigned char>(*q)) &&
      magnitude <= (int64_t{1} << 31) - !negative) {
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    p = q;
    return true;
  }
  // Not plain, or not whole: which, the kernel's rules say.
  q = p;
  odd = k.skip_ints(q, end, 1, odd) == 1 || odd;
  return false;
}

// Moves p past up to n pairs of items, where skip(q, end, count) moves q
// past up to `count` items and returns how many: an even number of them.
// An odd last item is given back: back(begin, p) is where the item that
// ends at p begins.
template <class Skip, class Back>
uint64_t split_pairs(const char*& p, const char* end, uint64_t n, Skip skip, Back back) {
  const char* begin = p;
  uint64_t items = skip(p, end, 2 * n);
  if (items % 2 == 1) p = back(begin, p);
  return items / 2;
}

// Moves p past up to n lists of integers, each a length from `shortest` to
// `longest` and then that many integers; returns how many. A length out of
// that range is odd: a fault, for the one thread to report.
inline uint64_t split_lists(const char*& p, const char* end, uint64_t n, bool& odd,
                            int32_t shortest, int32_t longest) {
  const io::Kernels& k = io::kernels();
  uint64_t lists = 0;
  for (const char* q = p; lists < n; p = q, ++lists) {
    int32_t length;
    if (!next_int(k, q, end, length, odd)) break;
    if (length < shortest || length > longest) {
      odd = true;
      break;
    }
    auto values = static_cast<size_t>(length);
    if (values > 0 && k.skip_ints(q, end, values, odd) < values) break;
  }
  return lists;
}

}  // namespace parallel
