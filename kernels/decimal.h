// Integers to decimal text without division loops: the value is cut into
// chunks of eight digits (one or two divisions by a constant), and each
// chunk becomes its eight digits at once in the bytes of one 64-bit word.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>

namespace io::decimal {

// The eight decimal digits of v < 10^8, as ASCII, the first digit in the
// lowest byte (the order they have in memory when stored little-endian).
inline uint64_t eight_digits(uint32_t v) {
  // [abcd efgh] -> 32-bit lanes abcd, efgh -> 16-bit lanes ab cd ef gh ->
  // bytes a b c d e f g h. Each quotient by 100 or 10 is a multiply and a
  // shift, exact for the ranges the lanes hold (x < 10^4: x * 10486 >> 20
  // is x / 100; x < 100: x * 103 >> 10 is x / 10).
  uint64_t merged = v / 10000 | static_cast<uint64_t>(v % 10000) << 32;
  uint64_t hundreds = (merged * 10486 >> 20) & 0x0000007F0000007F;
  merged = hundreds | (merged - hundreds * 100) << 16;
  uint64_t tens = (merged * 103 >> 10) & 0x000F000F000F000F;
  merged = tens | (merged - tens * 10) << 8;
  return merged + 0x3030303030303030;
}

// The digits of v at `out`, without leading zeros ("0" for 0); returns
// the end. Writes up to 24 bytes from out, whatever the value's length.
inline char* unsigned_digits(char* out, uint64_t v) {
  auto lead = [](uint64_t word) {
    // Leading zero digits are the low bytes equal to '0'.
    return __builtin_ctzll(word ^ 0x3030303030303030) >> 3;
  };
  if (v < 100000000) {
    if (v < 10) {
      *out = static_cast<char>('0' + v);
      return out + 1;
    }
    uint64_t word = eight_digits(static_cast<uint32_t>(v));
    unsigned skip = lead(word);
    word >>= 8 * skip;
    std::memcpy(out, &word, 8);
    return out + 8 - skip;
  }
  uint64_t high = v / 100000000;
  uint32_t low = static_cast<uint32_t>(v % 100000000);
  char* p = out;
  if (high >= 100000000) {
    // 17 to 20 digits: the first one to four come from high / 10^8.
    uint32_t top = static_cast<uint32_t>(high / 100000000);
    uint64_t word = eight_digits(top);
    unsigned skip = lead(word);
    word >>= 8 * skip;
    std::memcpy(p, &word, 8);
    p += 8 - skip;
    word = eight_digits(static_cast<uint32_t>(high % 100000000));
    std::memcpy(p, &word, 8);
    p += 8;
  } else {
    uint64_t word = eight_digits(static_cast<uint32_t>(high));
    unsigned skip = lead(word);
    word >>= 8 * skip;
    std::memcpy(p, &word, 8);
    p += 8 - skip;
  }
  uint64_t word = eight_digits(low);
  std::memcpy(p, &word, 8);
  return p + 8;
}

// Decimal digits of any integer, a minus sign first when negative; the
// same bytes as std::to_chars. Writes up to 25 bytes from out.
template <std::integral Int>
inline char* digits(char* out, Int value) {
  if constexpr (std::is_signed_v<Int>) {
    if (value < 0) {
      *out++ = '-';
      // The magnitude in unsigned arithmetic: -value would overflow for
      // the most negative value.
      return unsigned_digits(out, -static_cast<uint64_t>(static_cast<int64_t>(value)));
    }
  }
  return unsigned_digits(out, static_cast<uint64_t>(value));
}

}  // namespace io::decimal
