// The portable kernel set: a byte at a time, with the digits converted
// eight at a time. The reference for the other sets.

#include <cstring>

#include "io/digits.h"
#include "io/kernels.h"

namespace io {
namespace {

using digits::is_digit;
using digits::is_space;

const char* skip_space(const char* p, const char* end) {
  while (p != end && is_space(*p)) ++p;
  return p;
}

const char* find_space(const char* p, const char* end) {
  while (p != end && !is_space(*p)) ++p;
  return p;
}

size_t count_lines(const char* p, const char* end) {
  size_t lines = 0;
  for (; p != end; ++p) lines += *p == '\n';
  return lines;
}

const char* find_byte(const char* p, const char* end, char c) {
  // Near matches a byte at a time; a longer search is memchr's.
  const char* near = end - p > 16 ? p + 16 : end;
  for (; p != near; ++p) {
    if (*p == c) return p;
  }
  const void* found = std::memchr(p, static_cast<unsigned char>(c), end - p);
  return found ? static_cast<const char*>(found) : end;
}

size_t common_prefix(const char* a, const char* b, size_t n) {
  size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

void match_masks(const char* window, size_t words, const char* s, size_t n, uint64_t* masks) {
  for (size_t j = 0; j < n; ++j) {
    for (size_t w = 0; w < words; ++w) {
      uint64_t mask = 0;
      for (unsigned i = 0; i < 64; ++i) mask |= uint64_t{window[64 * w + i] == s[j]} << i;
      masks[words * j + w] = mask;
    }
  }
}

// The number of digits at p, counting no further than `limit` + 1.
unsigned digit_run(const char* p, unsigned limit) {
  unsigned length = 0;
  while (length <= limit && is_digit(p[length])) ++length;
  return length;
}

size_t scan_i32(const char*& p, const char* end, int32_t* out, size_t max) {
  size_t n = 0;
  for (; n < max; ++n) {
    const char* q = skip_space(p, end);
    if (end - q < 16) break;
    bool negative = *q == '-';
    const char* d = q + (*q == '-' || *q == '+');
    unsigned length = digit_run(d, 10);
    if (length == 0 || length > 10) break;
    uint64_t magnitude = digits::up_to_19(d, length);
    if (magnitude > (uint64_t{1} << 31) - !negative) break;
    out[n] = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                           : static_cast<int64_t>(magnitude));
    p = d + length;
  }
  return n;
}

size_t scan_u64(const char*& p, const char* end, uint64_t* out, size_t max) {
  size_t n = 0;
  for (; n < max; ++n) {
    const char* q = skip_space(p, end);
    if (end - q < 32) break;
    bool negative = *q == '-';
    const char* d = q + (*q == '-' || *q == '+');
    unsigned length = digit_run(d, 20);
    if (length == 0 || length > 20) break;
    // Below 10^19 the value is exact; a twentieth digit may pass 2^64 and
    // wraps, as reading a digit at a time does.
    uint64_t value = digits::up_to_19(d, length < 19 ? length : 19);
    if (length == 20) value = value * 10 + static_cast<unsigned>(d[19] - '0');
    out[n] = negative ? -value : value;  // modulo 2^64
    p = d + length;
  }
  return n;
}

}  // namespace

const Kernels kernels_detail::scalar = {"scalar",    skip_space, find_space,
                                        count_lines, find_byte,  common_prefix,
                                        match_masks, scan_i32,   scan_u64};

}  // namespace io
