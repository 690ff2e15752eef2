// Helpers for the programs' split(): the values their cuts depend on.
#pragma once

#include <cstdint>

#include "kernels/kernels.h"

namespace parallel {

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
// of 0 or less); returns how many. A length out of that range is odd: a
// fault, for the one thread to report.
inline uint64_t split_lists(const char*& p, const char* end, uint64_t n, bool& odd,
                            int32_t shortest, int32_t longest, uint32_t per_item = 1) {
  return io::kernels().skip_lists(p, end, n, odd, {shortest, longest, per_item});
}

}  // namespace parallel
