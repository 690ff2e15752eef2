// The SSE2 kernel set, the baseline of every x86-64 processor: 16 bytes
// classified per step. Integers are short, so the integer scanners of the
// wider sets are these too: one 16-byte window holds the whitespace before
// an integer and the whole integer.

#if defined(__x86_64__)

#include <emmintrin.h>

#include "io/digits.h"
#include "io/kernels.h"

namespace io {
namespace {

__m128i load(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Bytes below `limit`, with bytes read as unsigned: min(x, limit - 1) == x.
__m128i below(__m128i x, char limit) {
  return _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(static_cast<char>(limit - 1))), x);
}

unsigned space_mask(__m128i b) {
  __m128i control = below(_mm_sub_epi8(b, _mm_set1_epi8(9)), 5);
  return _mm_movemask_epi8(_mm_or_si128(control, _mm_cmpeq_epi8(b, _mm_set1_epi8(' '))));
}

unsigned digit_mask(__m128i b) {
  return _mm_movemask_epi8(below(_mm_sub_epi8(b, _mm_set1_epi8('0')), 10));
}

const char* skip_space(const char* p, const char* end) {
  for (; end - p >= 16; p += 16) {
    unsigned other = ~space_mask(load(p)) & 0xFFFF;
    if (other) return p + __builtin_ctz(other);
  }
  while (p != end && digits::is_space(*p)) ++p;
  return p;
}

const char* find_space(const char* p, const char* end) {
  for (; end - p >= 16; p += 16) {
    unsigned space = space_mask(load(p));
    if (space) return p + __builtin_ctz(space);
  }
  while (p != end && !digits::is_space(*p)) ++p;
  return p;
}

size_t count_lines(const char* p, const char* end) {
  const __m128i lf = _mm_set1_epi8('\n');
  size_t lines = 0;
  while (end - p >= 16) {
    // Each byte of `counts` counts the line feeds at its place, for at most
    // 255 steps; then the bytes are summed.
    __m128i counts = _mm_setzero_si128();
    for (int step = 0; step < 255 && end - p >= 16; ++step, p += 16) {
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(load(p), lf));
    }
    __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    lines += _mm_cvtsi128_si64(sums) + _mm_extract_epi16(sums, 4);
  }
  for (; p != end; ++p) lines += *p == '\n';
  return lines;
}

}  // namespace

namespace kernels_detail {

// The whitespace before the next integer: moves q past it, 16 bytes at a
// time, and returns the digit mask of the 16 bytes at the new q (bit i for
// q[i]). False where fewer than `window` bytes are left at q.
inline bool reach_token(const char*& q, const char* end, long window, unsigned& digits) {
  for (;;) {
    if (end - q < window) return false;
    __m128i b = load(q);
    unsigned lead = __builtin_ctz(~space_mask(b));  // 16 when all are whitespace
    if (lead == 0) {
      digits = digit_mask(b);
      return true;
    }
    q += lead;
    if (lead < 16) {
      if (end - q < window) return false;
      digits = digit_mask(load(q));
      return true;
    }
  }
}

size_t scan_i32_sse2(const char*& p, const char* end, int32_t* out, size_t max) {
  size_t n = 0;
  const char* q = p;
  unsigned digits;
  for (; n < max && reach_token(q, end, 16, digits); ++n) {
    bool negative = *q == '-';
    unsigned sign = *q == '-' || *q == '+';
    unsigned length = __builtin_ctz(~(digits >> sign));
    if (length - 1 >= 10) break;  // no digit, or more than ten
    uint64_t magnitude = digits::up_to_19(q + sign, length);
    if (magnitude > (uint64_t{1} << 31) - !negative) break;
    out[n] = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                           : static_cast<int64_t>(magnitude));
    q += sign + length;
    p = q;
  }
  return n;
}

size_t scan_u64_sse2(const char*& p, const char* end, uint64_t* out, size_t max) {
  size_t n = 0;
  const char* q = p;
  unsigned digits;
  for (; n < max && reach_token(q, end, 32, digits); ++n) {
    bool negative = *q == '-';
    unsigned sign = *q == '-' || *q == '+';
    // Up to 20 digit flags from two windows.
    uint32_t flags = (digits | digit_mask(load(q + 16)) << 16) >> sign;
    unsigned length = __builtin_ctz(~flags | uint32_t{1} << 20);
    if (length - 1 >= 19) break;
    uint64_t value = digits::up_to_19(q + sign, length);
    out[n] = negative ? -value : value;  // modulo 2^64
    q += sign + length;
    p = q;
  }
  return n;
}

const Kernels sse2 = {"sse2", skip_space, find_space, count_lines, scan_i32_sse2, scan_u64_sse2};

}  // namespace kernels_detail
}  // namespace io

#endif
