// The integer scanners of the vector kernel sets, written once over a
// classified window of input bytes. Included by each kernels_<set>.cc
// after it defines
//
//   struct Window {
//     static constexpr unsigned kWidth;  // 16, 32 or 64 bytes
//     // Bit i of `space` and `digit` tells whether p[i] is whitespace or
//     // a decimal digit, for i < kWidth.
//     static void classify(const char* p, uint64_t& space, uint64_t& digit);
//   };
//
// with the instruction set enabled for what follows. Everything here has
// internal linkage, so each set's copy keeps its own instructions.
//
// The rules are those of the scalar set, which the windows only speed up:
// one classification serves every integer that lies wholly in the window;
// an integer that runs past it gets a window of its own; near the end of
// the bytes, and for integers too long for any window, the scalar rules
// are applied a byte at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/digits.h"

namespace {

// Integers as "%d" reads them (kernels.h): what the kernel needs of them.
struct I32 {
  using Value = int32_t;
  static constexpr long kRoom = 16;        // bytes left from the sign or first digit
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
  static constexpr long kRoom = 32;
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

// One integer whose sign or first digit is at q, by the scalar rules: false
// where it is not plain. `after` is the byte after its digits.
template <class Kind>
inline bool take_bytewise(const char* q, const char* end, const char*& after,
                          typename Kind::Value& out) {
  if (end - q < Kind::kRoom) return false;
  bool negative = *q == '-';
  const char* d = q + (*q == '-' || *q == '+');
  unsigned length = 0;
  while (length <= Kind::kDigits && io::digits::is_digit(d[length])) ++length;
  if (length == 0 || length > Kind::kDigits) return false;
  if (!Kind::value(negative, Kind::magnitude(d, length), out)) return false;
  after = d + length;
  return true;
}

template <class Window, class Kind>
size_t scan_windows(const char*& p, const char* end, typename Kind::Value* out, size_t max) {
  constexpr unsigned kWidth = Window::kWidth;
  static_assert(kWidth < 64, "the digit flags need a zero bit past the window");
  constexpr uint64_t kAll = kWidth == 64 ? ~uint64_t{0} : (uint64_t{1} << kWidth) - 1;
  size_t n = 0;
  const char* taken = p;  // the byte after the last integer taken
  const char* at = p;     // where the scan stands: there, or in whitespace after it
  while (n < max) {
    if (end - at < static_cast<long>(kWidth)) {
      // Near the end: the scalar rules, a byte at a time.
      for (; n < max; ++n) {
        const char* q = at;
        while (q != end && io::digits::is_space(*q)) ++q;
        if (!take_bytewise<Kind>(q, end, at, out[n])) break;
        taken = at;
      }
      break;
    }
    uint64_t space, digit;
    Window::classify(at, space, digit);
    const char* window = at;
    // Whether every integer that starts in the window has room after it.
    bool roomy = end - window >= static_cast<long>(kWidth) + Kind::kRoom;
    uint64_t other = ~space & kAll;  // from the scan's place on
    for (;;) {
      if (other == 0) {  // whitespace to the end of the window
        at = window + kWidth;
        break;
      }
      unsigned start = __builtin_ctzll(other);
      const char* q = window + start;
      if (!roomy && end - q < Kind::kRoom) goto done;
      unsigned sign = *q == '-' || *q == '+';
      unsigned first = start + sign;
      // Digits from `first` on; bits past the window count as the end of
      // the digits, so a run that reaches them is not known to end there.
      unsigned length = __builtin_ctzll(~(digit >> first));
      if (first + length >= kWidth) {
        // The digits run to the end of the window, or the window ends at
        // the sign: a window of its own, or bytewise where it has one.
        if (start == 0) {
          if (!take_bytewise<Kind>(q, end, at, out[n])) goto done;
          taken = at;
          ++n;
        } else {
          at = q;
        }
        break;
      }
      if (length - 1 >= Kind::kDigits) goto done;  // none, or too many
      if (!Kind::value(*q == '-', Kind::magnitude(q + sign, length), out[n])) goto done;
      unsigned next = first + length;
      taken = at = window + next;
      if (++n == max || next >= kWidth) break;
      other &= kAll << next;
    }
  }
done:
  p = taken;
  return n;
}

}  // namespace
