// Helpers for the programs' split(): the values their cuts depend on. The
// kernels' scans take every form of an instance the program takes (a sign
// apart from its digits in barter and cubesum, a length with leading
// zeros): only what is not an instance the program takes is odd.
#pragma once

#include <cstdint>

#include "kernels/digits.h"
#include "kernels/kernels.h"

namespace parallel {

// Moves p past up to n numbers as barter and cubesum read them, where a
// sign may stand apart from its digits ("- 7"); returns how many. Sets
// `odd` where a byte where no number can begin kept it from passing n.
inline uint64_t split_numbers(const char*& p, const char* end, uint64_t n, bool& odd) {
  return io::kernels().skip_numbers(p, end, n, odd);
}

// Where the number that ends at `to` begins: its digits, and the sign
// before them, directly or with whitespace between (as split_numbers
// passes it). Not before `begin`.
inline const char* number_start(const char* begin, const char* to) {
  using io::digits::is_digit;
  using io::digits::is_space;
  while (to != begin && is_digit(static_cast<unsigned char>(to[-1]))) --to;
  const char* q = to;
  while (q != begin && is_space(static_cast<unsigned char>(q[-1]))) --q;
  if (q != begin && (q[-1] == '-' || q[-1] == '+')) return q - 1;
  return to;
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
// `longest` and then `per_item` integers for each item (none for a length
// of 0 or less); returns how many. A length out of that range, or anything
// "%d" does not take, is odd: a fault, for the one thread to report.
inline uint64_t split_lists(const char*& p, const char* end, uint64_t n, bool& odd,
                            int32_t shortest, int32_t longest, uint32_t per_item = 1) {
  return io::kernels().skip_lists(p, end, n, odd, {shortest, longest, per_item});
}

}  // namespace parallel
