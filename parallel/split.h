// Helpers for the programs' split(): the values their cuts depend on.
#pragma once

#include <cstdint>

#include "io/kernels.h"

namespace parallel {

// The integer at p, if it is plain and whole before end ("%d": perhaps a
// sign directly before up to ten digits, in the signed 32-bit range):
// moves p past it. False where it is not: then `odd` tells apart an
// integer that is whole but unusual, or something else, from one the bytes
// end before.
inline bool next_int(const io::Kernels& k, const char*& p, const char* end, int32_t& value,
                     bool& odd) {
  if (k.scan_i32(p, end, &value, 1) == 1) return true;
  const char* q = p;
  odd = k.skip_ints(q, end, 1, odd) == 1 || odd;
  return false;
}

// Moves p past up to n pairs of items, where skip(q, end, count) moves q
// past up to `count` items and returns how many: an even number of them.
template <class Skip>
uint64_t split_pairs(const char*& p, const char* end, uint64_t n, Skip skip) {
  const char* q = p;
  uint64_t items = skip(q, end, 2 * n);
  if (items % 2 == 1) {
    q = p;
    skip(q, end, items - 1);
  }
  p = q;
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
