// The exact count of a word of up to kExactLength bytes, from the repeat
// entries of its bytes (repeats.h).
//
// Up to 22 bytes the double steps of test() are exact: after step i the
// product is i! over the divisors divided out so far, a whole number
// dividing i!, and the divisor is a product of repeat entries, which
// divides their whole product m1! m2! ... and with it L!. A whole number
// dividing 22! has at most 19 factors of two and an odd part that divides
// 22!'s, 2143861251406875, below 2^53: a double holds every such value
// exactly, so no step rounds, and the steps end on L! / (m1! m2! ...).
// The same holds for L! itself, m1! m2! ... and every product of some of
// the repeat entries: the count is L! over the entries' product, each
// formed in doubles without a rounding, and one exact division (the
// quotient is a whole number a double holds).
#pragma once

#include <array>
#include <cstddef>

#include "arrangements/count.h"

namespace arrangements::detail {

// L! for L up to kExactLength, each held exactly.
constexpr std::array<double, kExactLength + 1> kFactorials = [] {
  std::array<double, kExactLength + 1> table{};
  table[0] = 1.0;
  for (size_t n = 1; n <= kExactLength; ++n) table[n] = table[n - 1] * static_cast<double>(n);
  return table;
}();
static_assert(kFactorials[22] == 2143861251406875.0 * 524288.0, "22! = 2143861251406875 * 2^19");

// The count of a word of `length` bytes (at most kExactLength) whose
// repeat entries multiply to `repeats`.
inline double exact_count(size_t length, double repeats) {
  return kFactorials[length] / repeats;
}

}  // namespace arrangements::detail
