// The integer scanners of the vector kernel sets, written once over
// classified windows of 64 input bytes. A Window type (kernels_vector.h
// makes one from a set's vector type) offers
//
//   struct Window {
//     // Bit i of each mask tells what p[i] is, for i < 64.
//     static void classify(const char* p, Classes& classes);
//   };
//
// Included with a set's instructions enabled for what follows. Everything
// here has internal linkage, so each set's copy keeps its own
// instructions.
//
// The rules are those of the scalar set, which the windows only speed up.
// One classification of 64 bytes finds every integer in them at once: the
// runs of digits, the sign before each, and the first byte where no
// integer can be taken; each integer then costs a few bit operations and
// the conversion of its digits. An integer the window cuts off is taken
// with the next window, which starts at it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/digits.h"

namespace {

// Integers as "%d" reads them (kernels.h): what the kernel needs of them.
struct I32 {
  using Value = int32_t;
  static constexpr unsigned kDigits = 10;  // the most digits taken
  static uint64_t magnitude(const char* d, unsigned length) {
    return length <= 8 ? io::digits::up_to_8(d, length) : io::digits::up_to_19(d, length);
  }
  static bool value(bool negative, uint64_t magnitude, int32_t& out) {
    // Nine digits are always in range; ten may not be.
    if (magnitude >= 1000000000 && magnitude > (uint64_t{1} << 31) - !negative) return false;
    out = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                        : static_cast<int64_t>(magnitude));
    return true;
  }
};

// The integers of barter and cubesum, modulo 2^64.
struct U64 {
  using Value = uint64_t;
  static constexpr unsigned kDigits = 20;
  // Twenty digits may pass 2^64: the last step wraps, as reading a digit
  // at a time does.
  static uint64_t magnitude(const char* d, unsigned length) {
    if (length <= 8) return io::digits::up_to_8(d, length);
    if (length <= 19) return io::digits::up_to_19(d, length);
    return io::digits::up_to_19(d, 19) * 10 + static_cast<unsigned>(d[19] - '0');
  }
  static bool value(bool negative, uint64_t magnitude, uint64_t& out) {
    out = negative ? -magnitude : magnitude;
    return true;
  }
};

struct Classes {
  uint64_t space, digit, minus, plus;
};

// A mask of the bits below n, for n up to 64.
inline uint64_t below(unsigned n) {
  return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
}

// What one window of 64 bytes offers the scanners.
struct Plan {
  // The starts of the runs of digits to take here, in order: those before
  // any bad byte, and begun (the sign included) below the limit. They are
  // the first runs of the window.
  uint64_t take;
  // The byte after each run, in order; the last run may go on past the
  // bytes known, and then has none.
  uint64_t stops;
  uint64_t negative;     // run starts with a minus directly before them
  uint64_t signed_runs;  // run starts with a sign directly before them
  unsigned bad_at;       // the first byte where no integer can be taken, or 64
  unsigned limit;        // where the next window starts when all is taken
  bool full;             // whether all 64 bytes are there
};

inline Plan plan(const Classes& c, size_t there) {
  Plan w;
  w.full = there >= 64;
  // The bytes that are there; past them nothing is known. In a full
  // window the last byte may go on into the next one, so integers are
  // only begun below it.
  uint64_t known = below(static_cast<unsigned>(w.full ? 64 : there));
  w.limit = w.full ? 63 : static_cast<unsigned>(there);
  uint64_t digit = c.digit & known;
  uint64_t sign = (c.minus | c.plus) & known;
  // Where no integer can be taken: a byte that is neither whitespace, a
  // digit nor a sign, or a sign not directly followed by a digit.
  uint64_t bad = ((~(c.space | digit | sign) & known) | (sign & ~(digit >> 1))) & below(w.limit);
  w.bad_at = bad ? static_cast<unsigned>(__builtin_ctzll(bad)) : 64;
  // The runs of digits: where each starts, and the byte after each. They
  // pair up in order (a window never starts inside a run), except that
  // the last run may go on past the bytes known.
  uint64_t starts = digit & ~(digit << 1);
  w.stops = ~digit & (digit << 1) & known;
  w.negative = starts & c.minus << 1;
  w.signed_runs = starts & sign << 1;
  uint64_t begun = (starts & below(w.limit)) | (w.signed_runs & below(w.limit + 1));
  w.take = begun & below(w.bad_at);
  return w;
}

template <class Window, class Kind>
size_t scan_windows(const char*& p, const char* end, typename Kind::Value* out, size_t max) {
  size_t n = 0;
  const char* taken = p;  // the byte after the last integer taken
  const char* at = p;     // where the window starts: there, or whitespace after it, or a sign
  while (n < max && at < end) {
    Classes c;
    Window::classify(at, c);
    Plan w = plan(c, static_cast<size_t>(end - at));
    uint64_t take = w.take;
    uint64_t stops = w.stops;
    while (take) {
      unsigned s = __builtin_ctzll(take);
      if (!stops) {
        // The digits run past the bytes known: in the next window, from
        // the integer's start, unless the integer is already where the
        // window starts or the bytes end here.
        unsigned resume = s - (w.signed_runs >> s & 1);
        if (resume == 0 || !w.full) goto done;
        at += resume;
        goto next_window;
      }
      unsigned length = __builtin_ctzll(stops) - s;
      if (length > Kind::kDigits) goto done;
      uint64_t bit = take & -take;
      if (!Kind::value(w.negative & bit, Kind::magnitude(at + s, length), out[n])) goto done;
      taken = at + s + length;
      if (++n == max) goto done;
      take ^= bit;
      stops &= stops - 1;
    }
    // Every run here taken: on to the next window, unless a bad byte or the
    // end of the bytes ends the scan.
    if (w.bad_at < w.limit || !w.full) goto done;
    at += w.limit;
  next_window:;
  }
done:
  p = taken;
  return n;
}

}  // namespace
