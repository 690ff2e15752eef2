// The splitting kernels (skip_ints, skip_words, skip_lines, skip_lists) of
// the vector sets, written once over classified windows of 64 input bytes
// (the Classes of kernels_window.h). The Window type also offers
//
//   struct Window {
//     static void classify(const char* p, Classes& classes);
//     // Bit i is set where p[i] is a line feed, for i < 64.
//     static uint64_t line_feeds(const char* p);
//     // The place of bit k (from 0) among the set bits of m.
//     static unsigned nth_bit(uint64_t m, unsigned k);
//   };
//
// Included with a set's instructions enabled for what follows. The
// windows start at p and follow one another; what the items are is the
// scalar set's rule, which the windows only speed up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/digits.h"
#include "kernels/kernels_window.h"

namespace {

// Counts items ending in the windows, each end a bit of what `ends` makes
// of a window: the first n put p at their end (plus `after`), else every
// one does. `ends(at, there, stop)` returns the ends in the window at `at`
// with `there` bytes known, and sets stop when nothing can be counted
// after the window.
template <class Window, class Ends>
size_t count_ends(const char*& p, const char* end, size_t n, unsigned after, Ends ends) {
  size_t passed = 0;
  const char* last = p;
  for (const char* at = p; passed < n && at < end; at += 64) {
    auto there = static_cast<size_t>(end - at);
    bool stop = there < 64;
    uint64_t found = ends(at, there, stop);
    auto k = static_cast<size_t>(__builtin_popcountll(found));
    if (passed + k >= n) {
      p = at + Window::nth_bit(found, static_cast<unsigned>(n - passed - 1)) + after;
      return n;
    }
    passed += k;
    if (found) last = at + (63 - __builtin_clzll(found)) + after;
    if (stop) break;
  }
  p = last;
  return passed;
}

// The integer ends of one window of the bytes up to `there` after `at`,
// whose classes are `c`: the byte after each run of digits, up to and
// including the first bad byte (one that no integer takes, or a sign not
// followed by a digit), which is returned in `bad`; a run cut off by a bad
// byte ends there all the same. Only bytes known (before `there`) are
// looked at.
//
// With kApart, a sign may stand apart from its digits, whitespace between
// (the numbers of barter and cubesum): a sign is bad where the first byte
// after it that is not whitespace is no digit. Where only whitespace
// follows it to the end of the window, `pending` carries the sign into the
// next window, whose first byte that is not whitespace must be a digit.
//
// Inlined, so that a loop over windows keeps its constants in registers.
template <bool kApart = false>
[[gnu::always_inline]] inline uint64_t int_ends_of(const Classes& c, const char* at, size_t there,
                                                   uint64_t& digit_before, uint64_t& bad,
                                                   bool& pending) {
  uint64_t known = below(static_cast<unsigned>(there < 64 ? there : 64));
  uint64_t digit = c.digit & known;
  uint64_t sign = (c.minus | c.plus) & known;
  bad = known & ~(c.space | digit | sign);
  if constexpr (!kApart) {
    uint64_t next_known = known >> 1;
    uint64_t next_digit = digit >> 1;
    if (there > 64) {
      next_known |= uint64_t{1} << 63;
      // Without a branch: whether the byte after the window is a digit
      // follows no pattern.
      next_digit |= uint64_t{io::digits::is_digit(static_cast<unsigned char>(at[64]))} << 63;
    }
    bad |= sign & next_known & ~next_digit;
  } else {
    uint64_t solid = known & ~c.space;  // the bytes that are not whitespace
    if (pending && solid) {
      uint64_t first = solid & -solid;
      if (!(first & digit)) bad |= first;
      pending = false;
    }
    // Signs are few: each looked at alone.
    for (uint64_t left = sign; left; left &= left - 1) {
      uint64_t bit = left & -left;
      uint64_t after = solid & ~(bit | (bit - 1));
      if (after) {
        if (!(after & -after & digit)) bad |= bit;
      } else if (there > 64) {
        pending = true;
      }
    }
  }
  uint64_t ends = ~digit & (digit << 1 | digit_before) & known;
  digit_before = digit >> 63;
  if (bad) ends &= below(static_cast<unsigned>(__builtin_ctzll(bad)) + 1);
  return ends;
}

template <class Window, bool kApart = false>
[[gnu::always_inline]] inline uint64_t int_ends(const char* at, size_t there,
                                                uint64_t& digit_before, uint64_t& bad,
                                                bool& pending) {
  Classes c;
  Window::classify(at, c);
  return int_ends_of<kApart>(c, at, there, digit_before, bad, pending);
}

template <class Window, bool kApart = false>
size_t skip_ints(const char*& p, const char* end, size_t n, bool& odd) {
  odd = false;
  uint64_t digit_before = 0;  // 1 when the byte before the window is a digit
  bool pending = false;       // a sign apart, its digits not seen yet
  size_t passed = count_ends<Window>(p, end, n, 0, [&](const char* at, size_t there, bool& stop) {
    uint64_t bad = 0;
    uint64_t ends = int_ends<Window, kApart>(at, there, digit_before, bad, pending);
    if (bad) {
      odd = true;
      stop = true;
    }
    return ends;
  });
  // Odd only where it kept the count short.
  if (passed == n) odd = false;
  return passed;
}

template <class Window>
size_t skip_numbers(const char*& p, const char* end, size_t n, bool& odd) {
  return skip_ints<Window, true>(p, end, n, odd);
}

// A list's length, the integer whose digits end at bit e of a window of
// classes c, read from the window's masks where it begins in the window
// and has at most eight digits (its leading zeros included): false where
// it does not, for the bytes to be read one by one. `minus_before`: the
// byte before the window is a minus sign (and no byte before the first
// window counts).
[[gnu::always_inline]] inline bool length_in_window(const char* at, const Classes& c, unsigned e,
                                                    bool digit_before, bool minus_before,
                                                    int64_t& length) {
  uint64_t others = ~c.digit & below(e);  // the bytes before it that are no digits
  unsigned s = others ? 64 - static_cast<unsigned>(__builtin_clzll(others)) : 0;
  unsigned digits = e - s;
  if ((s == 0 && digit_before) || digits > 8) return false;
  bool negative = s > 0 ? (c.minus >> (s - 1)) & 1 : minus_before;
  // Below 10^8, so within the range of a length whatever its sign.
  auto magnitude = static_cast<int64_t>(io::digits::up_to_8(at + s, digits));
  length = negative ? -magnitude : magnitude;
  return true;
}

// The lists of the scalar set's skip_lists, a window at a time: each
// window's integer ends are found at once, the values of a list are passed
// by counting them, and only a list's length is read, from the window's
// masks where it can be.
template <class Window>
size_t skip_lists(const char*& p, const char* end, size_t n, bool& odd,
                  const io::ListShape& shape) {
  odd = false;
  size_t lists = 0;
  const char* list_end = p;  // where the last whole list ends
  uint64_t need = 0;         // integers of the current list not yet passed
  bool in_list = false;      // its length has been taken
  uint64_t digit_before = 0;
  uint64_t minus_before = 0;
  for (const char* at = p; lists < n && at < end; at += 64) {
    uint64_t bad = 0;
    bool pending = false;
    Classes c;
    Window::classify(at, c);
    const bool digit_into = digit_before != 0;
    uint64_t ends = int_ends_of(c, at, static_cast<size_t>(end - at), digit_before, bad, pending);
    while (ends && lists < n) {
      if (!in_list) {
        // The length is the integer that ends here.
        auto e = static_cast<unsigned>(__builtin_ctzll(ends));
        const char* d_end = at + e;
        int64_t length = 0;
        bool in_range = true;  // of a 32-bit integer
        if (!length_in_window(at, c, e, digit_into, minus_before, length)) {
          const char* d = d_end;
          while (d != list_end && io::digits::is_digit(static_cast<unsigned char>(d[-1]))) --d;
          bool negative = d != list_end && d[-1] == '-';
          // Leading zeros take no part in the value.
          while (d_end - d > 1 && *d == '0') ++d;
          int64_t magnitude = 0;
          for (const char* q = d; q != d_end && q - d < 10; ++q)
            magnitude = magnitude * 10 + (*q - '0');
          length = negative ? -magnitude : magnitude;
          in_range = d_end - d <= 10 && magnitude <= (int64_t{1} << 31) - !negative;
        }
        if (!in_range || length < shape.shortest || length > shape.longest) {
          odd = true;
          p = list_end;
          return lists;
        }
        need = static_cast<uint64_t>(length > 0 ? length : 0) * shape.per_item;
        in_list = true;
        ends &= ends - 1;
        if (need > 0) continue;
        list_end = d_end;
      } else {
        auto k = static_cast<uint64_t>(__builtin_popcountll(ends));
        if (k < need) {
          need -= k;
          break;
        }
        unsigned e = Window::nth_bit(ends, static_cast<unsigned>(need - 1));
        list_end = at + e;
        ends &= e == 63 ? 0 : ~uint64_t{0} << (e + 1);
      }
      in_list = false;
      ++lists;
    }
    if (bad) {
      odd = lists < n;
      break;
    }
    minus_before = c.minus >> 63;
  }
  p = list_end;
  return lists;
}

template <class Window>
size_t skip_words(const char*& p, const char* end, size_t n) {
  uint64_t word_before = 0;
  return count_ends<Window>(p, end, n, 0, [&](const char* at, size_t there, bool&) {
    Classes c;
    Window::classify(at, c);
    uint64_t known = below(static_cast<unsigned>(there < 64 ? there : 64));
    uint64_t space = c.space & known;
    uint64_t word = ~space & known;
    uint64_t ends = space & (word << 1 | word_before);
    word_before = word >> 63;
    return ends;
  });
}

template <class Window>
size_t skip_lines(const char*& p, const char* end, size_t n) {
  return count_ends<Window>(p, end, n, 1, [&](const char* at, size_t there, bool&) {
    return Window::line_feeds(at) & below(static_cast<unsigned>(there < 64 ? there : 64));
  });
}

}  // namespace
