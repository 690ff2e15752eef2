// Helpers for the programs' split(): the values their cuts depend on.
//
// The kernels' scans take the usual forms at full speed and stop before
// anything else. Where a form is one the program takes all the same (a
// sign apart from its digits in barter and cubesum, a length with leading
// zeros), the helpers read that one instance here, byte by byte, and the
// scan goes on after it: the instance travels in a chunk like the others.
// Only what is not an instance the program takes stays odd.
#pragma once

#include <cstdint>

#include "kernels/digits.h"
#include "kernels/kernels.h"

namespace parallel {

namespace split_detail {

using io::digits::is_digit;
using io::digits::is_space;

inline const char* after_space(const char* p, const char* end) {
  while (p != end && is_space(static_cast<unsigned char>(*p))) ++p;
  return p;
}

inline const char* after_digits(const char* p, const char* end) {
  while (p != end && is_digit(static_cast<unsigned char>(*p))) ++p;
  return p;
}

// What stands at p, after whitespace: an item ending before `end`, one
// that may go on past it, or something else.
enum class Found { whole, cut_off, other };

}  // namespace split_detail

// Moves p past up to n numbers as barter and cubesum read them, where a
// sign may stand apart from its digits ("- 7"); returns how many. Sets
// `odd` where a byte where no number can begin kept it from passing n.
inline uint64_t split_numbers(const char*& p, const char* end, uint64_t n, bool& odd) {
  using namespace split_detail;
  const io::Kernels& k = io::kernels();
  uint64_t passed = 0;
  for (;;) {
    passed += k.skip_ints(p, end, n - passed, odd);
    if (!odd) return passed;
    // The scan stopped before something it does not take: a number whose
    // sign stands apart, if that is what it is.
    const char* q = after_space(p, end);
    if (q == end) {
      odd = false;
      return passed;
    }
    if (*q != '+' && *q != '-') return passed;
    q = after_space(q + 1, end);
    if (q != end && !is_digit(static_cast<unsigned char>(*q))) return passed;
    q = after_digits(q, end);
    odd = false;
    if (q == end) return passed;  // it may go on: read more first
    p = q;
    if (++passed == n) return passed;
  }
}

// Where the number that ends at `to` begins: its digits, and the sign
// before them, directly or with whitespace between (as split_numbers
// passes it). Not before `begin`.
inline const char* number_start(const char* begin, const char* to) {
  using namespace split_detail;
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
  using namespace split_detail;
  const io::Kernels& k = io::kernels();
  const io::ListShape shape{shortest, longest, per_item};
  uint64_t passed = 0;
  for (;;) {
    passed += k.skip_lists(p, end, n - passed, odd, shape);
    if (!odd) return passed;
    // The scan stopped at a length it does not read: one with leading
    // zeros past ten digits, if that is what it is.
    const char* q = after_space(p, end);
    if (q == end) {
      odd = false;
      return passed;
    }
    bool negative = *q == '-';
    if (*q == '+' || *q == '-') ++q;
    if (q != end && !is_digit(static_cast<unsigned char>(*q))) return passed;
    while (q != end && *q == '0') ++q;
    const char* digits = q;
    q = after_digits(q, end);
    if (q == end) {
      odd = false;  // it may go on: read more first
      return passed;
    }
    if (q - digits > 10) return passed;  // out of range
    int64_t magnitude = 0;
    for (const char* d = digits; d != q; ++d) magnitude = magnitude * 10 + (*d - '0');
    int64_t length = negative ? -magnitude : magnitude;
    if (magnitude > (int64_t{1} << 31) - !negative || length < shortest || length > longest) {
      return passed;
    }
    uint64_t need = static_cast<uint64_t>(length > 0 ? length : 0) * per_item;
    const char* r = q;
    bool odd_item = false;
    if (k.skip_ints(r, end, need, odd_item) < need) {
      odd = odd_item;  // a fault among the items, or more to read first
      return passed;
    }
    p = r;
    odd = false;
    if (++passed == n) return passed;
  }
}

}  // namespace parallel
