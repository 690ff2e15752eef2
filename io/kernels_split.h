// The splitting kernels (skip_ints, skip_words, skip_lines) of the vector
// sets, written once over classified windows of 64 input bytes (the
// Classes of kernels_window.h). Included by each kernels_<set>.cc, which
// defines
//
//   struct Window {
//     static void classify(const char* p, Classes& classes);
//     // Bit i is set where p[i] is a line feed, for i < 64.
//     static uint64_t line_feeds(const char* p);
//   };
//
// with the instruction set enabled for what follows. The windows start at
// p and follow one another; what the items are is the scalar set's rule,
// which the windows only speed up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/digits.h"
#include "io/kernels_window.h"

namespace {

// The position of bit k (from 0) among the set bits of m.
inline unsigned nth_bit(uint64_t m, unsigned k) {
  for (; k > 0; --k) m &= m - 1;
  return static_cast<unsigned>(__builtin_ctzll(m));
}

// Counts items ending in the windows, each end a bit of what `ends` makes
// of a window: the first n put p at their end (plus `after`), else every
// one does. `ends(at, there, stop)` returns the ends in the window at `at`
// with `there` bytes known, and sets stop when nothing can be counted
// after the window.
template <class Ends>
size_t count_ends(const char*& p, const char* end, size_t n, unsigned after, Ends ends) {
  size_t passed = 0;
  const char* last = p;
  for (const char* at = p; passed < n && at < end; at += 64) {
    auto there = static_cast<size_t>(end - at);
    bool stop = there < 64;
    uint64_t found = ends(at, there, stop);
    auto k = static_cast<size_t>(__builtin_popcountll(found));
    if (passed + k >= n) {
      p = at + nth_bit(found, static_cast<unsigned>(n - passed - 1)) + after;
      return n;
    }
    passed += k;
    if (found) last = at + (63 - __builtin_clzll(found)) + after;
    if (stop) break;
  }
  p = last;
  return passed;
}

template <class Window>
size_t skip_ints(const char*& p, const char* end, size_t n, bool& odd) {
  odd = false;
  uint64_t digit_before = 0;  // 1 when the byte before the window is a digit
  size_t passed = count_ends(p, end, n, 0, [&](const char* at, size_t there, bool& stop) {
    Classes c;
    Window::classify(at, c);
    uint64_t known = below(static_cast<unsigned>(there < 64 ? there : 64));
    uint64_t digit = c.digit & known;
    uint64_t sign = (c.minus | c.plus) & known;
    // Whether the byte after each is a digit, where that byte is known.
    uint64_t next_known = known >> 1;
    uint64_t next_digit = digit >> 1;
    if (there > 64) {
      next_known |= uint64_t{1} << 63;
      if (io::digits::is_digit(static_cast<unsigned char>(at[64]))) next_digit |= uint64_t{1} << 63;
    }
    uint64_t bad = (known & ~(c.space | digit | sign)) | (sign & next_known & ~next_digit);
    // The byte after each run of digits; a run cut off by a bad byte ends
    // there all the same.
    uint64_t ends = ~digit & (digit << 1 | digit_before) & known;
    digit_before = digit >> 63;
    if (bad) {
      ends &= below(static_cast<unsigned>(__builtin_ctzll(bad)) + 1);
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
size_t skip_words(const char*& p, const char* end, size_t n) {
  uint64_t word_before = 0;
  return count_ends(p, end, n, 0, [&](const char* at, size_t there, bool&) {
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
  return count_ends(p, end, n, 1, [&](const char* at, size_t there, bool&) {
    return Window::line_feeds(at) & below(static_cast<unsigned>(there < 64 ? there : 64));
  });
}

}  // namespace
