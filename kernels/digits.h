// The byte classes of the input (whitespace is exactly the bytes 9 to 13
// and 32), and decimal digits to binary eight at a time in the bits of one
// 64-bit word (SWAR): shared by the scanners and every kernel set.
#pragma once

#include <cstdint>
#include <cstring>

namespace io::digits {

// The value of the `length` (1 to 8) decimal digits at d. Reads 8 bytes
// from d, whatever follows the digits.
inline uint64_t up_to_8(const char* d, unsigned length) {
  uint64_t x;
  std::memcpy(&x, d, 8);
  // Little-endian: the first digit is the lowest byte. Subtracting '0' from
  // every byte can only borrow out of a byte that is not a digit, that is
  // from above the digits, and the shift drops those bytes; the bytes it
  // brings in are zeros, that is leading zero digits.
  x -= 0x3030303030303030;
  x <<= 8 * (8 - length);
  // Neighbouring digits, then pairs, then quads, each step one multiply.
  x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FF;
  x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFF;
  x = (x * 10000 + (x >> 32)) & 0xFFFFFFFF;
  return x;
}

// The value of the `length` (1 to 19) digits at d; below 10^19, so exact.
// Reads up to d + 24.
inline uint64_t up_to_19(const char* d, unsigned length) {
  if (length <= 8) return up_to_8(d, length);
  if (length <= 16) return up_to_8(d, length - 8) * 100000000 + up_to_8(d + length - 8, 8);
  return (up_to_8(d, length - 16) * 100000000 + up_to_8(d + length - 16, 8)) * 100000000 +
         up_to_8(d + length - 8, 8);
}

inline bool is_digit(unsigned char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}
inline bool is_space(unsigned char c) {
  return c == ' ' || static_cast<unsigned char>(c - 9) < 5;
}

}  // namespace io::digits
