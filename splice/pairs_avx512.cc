// Whole pairs with AVX-512: each line's 128 bytes classified into mask
// registers in a few compares, line A's markers dropped with vpcompressb,
// and the pieces of line B's answer stored 64 bytes at a time, each store
// overlapping the next.

#include "splice/pairs.h"

#if defined(__x86_64__)

#include <cstddef>
#include <cstdint>

#include "kernels/isa.h"
#include "kernels/simd.h"

IO_TARGET_BEGIN(IO_TARGET_AVX512)

namespace splice {
namespace {

using V = __m512i;
__extension__ typedef unsigned __int128 Mask;

// 128 bytes as two vectors, and where a byte occurs in them, as the two
// halves of a 128-bit mask.
struct Line {
  V low, high;
  explicit Line(const char* p) : low(_mm512_loadu_si512(p)), high(_mm512_loadu_si512(p + 64)) {}
  Mask where(char c) const {
    const V wanted = _mm512_set1_epi8(c);
    return _mm512_cmpeq_epi8_mask(low, wanted) |
           static_cast<Mask>(_mm512_cmpeq_epi8_mask(high, wanted)) << 64;
  }
};

// The lowest bit of m, or 128 if none (tzcnt of 0 is 64).
unsigned lowest(Mask m) {
  auto low = static_cast<uint64_t>(m);
  auto high = static_cast<uint64_t>(m >> 64);
  unsigned in_low = static_cast<unsigned>(_tzcnt_u64(low));
  return low ? in_low : in_low + static_cast<unsigned>(_tzcnt_u64(high));
}
// The bits of m up to and including its lowest one (all of them if m is
// 0): a subtraction and an xor, where "the lowest bit above a place" would
// take a variable 128-bit shift, twice as long and branchy.
Mask through_lowest(Mask m) {
  return m ^ (m - 1);
}

// n bytes (at most 128) from `from` to `to`, as two stores of 64 whatever
// n is (a branch on it would be a coin toss); both sides have room for
// the overshoot.
char* copy(char* to, const char* from, unsigned n) {
  _mm512_storeu_si512(to, _mm512_loadu_si512(from));
  _mm512_storeu_si512(to + 64, _mm512_loadu_si512(from + 64));
  return to + n;
}

// How far before the buffer's end a pair must start for take(): both
// lines' 128 bytes then lie within the buffer.
constexpr ptrdiff_t kReach = 256;

// One pair at a_at, at least kReach bytes before the end of the buffer.
bool take(const char*& a_at, char*& out) {
  const char* a = a_at;
  const Line line_a(a);
  const Mask opens = line_a.where('<'), closes = line_a.where('>');
  const Mask line_end = line_a.where('\n');
  const unsigned a_length = lowest(line_end);
  if (a_length == 128) return false;
  // The first '<', the first '>' above it, the first '<' above that and
  // the first '>' above that: each mask keeps what lies above the one
  // before, and its lowest bit is that marker.
  // (Named masks, not an array: GCC keeps an array of them in memory.)
  const Mask from0 = opens;
  const Mask from1 = closes & ~through_lowest(from0);
  const Mask from2 = opens & ~through_lowest(from1);
  const Mask from3 = closes & ~through_lowest(from2);
  const unsigned at[4] = {lowest(from0), lowest(from1), lowest(from2), lowest(from3)};
  if (at[3] >= a_length) return false;  // markers missing (or past the line)
  if (at[1] - at[0] - 1 > kMaxPiece || at[2] - at[1] - 1 > kMaxPiece ||
      at[3] - at[2] - 1 > kMaxPiece || a_length - at[3] - 1 > kMaxPiece) {
    return false;
  }
  const char* b = a + a_length + 1;
  const Line line_b(b);
  const unsigned b_length = lowest(line_b.where('\n'));
  if (b_length > kMaxLineB) return false;  // no line feed there, or too far
  const Mask dot = line_b.where('.');
  const unsigned dots = lowest(dot & dot >> 1 & dot >> 2);
  if (dots >= b_length) return false;  // none before the line's end

  // Line A without its markers: each half packed down past them.
  const Mask markers = (from0 & -from0) | (from1 & -from1) | (from2 & -from2) | (from3 & -from3);
  const Mask kept = (line_end - 1) & ~line_end & ~markers;  // below the line feed
  const auto kept_low = static_cast<uint64_t>(kept), kept_high = static_cast<uint64_t>(kept >> 64);
  char* p = out;
  _mm512_storeu_si512(p, _mm512_maskz_compress_epi8(kept_low, line_a.low));
  p += _mm_popcnt_u64(kept_low);
  _mm512_storeu_si512(p, _mm512_maskz_compress_epi8(kept_high, line_a.high));
  p += _mm_popcnt_u64(kept_high);
  *p++ = '\n';
  // B's start, s4 s3 s2 s5.
  p = copy(p, b, dots);
  p = copy(p, a + at[2] + 1, at[3] - at[2] - 1);
  p = copy(p, a + at[1] + 1, at[2] - at[1] - 1);
  p = copy(p, a + at[0] + 1, at[1] - at[0] - 1);
  p = copy(p, a + at[3] + 1, a_length - at[3] - 1);
  *p++ = '\n';
  out = p;
  a_at = b + b_length + 1;
  return true;
}

}  // namespace

size_t detail::take_pairs_avx512(const char*& p, const char* end, char*& out, size_t max) {
  size_t n = 0;
  // The last pairs of the buffer are left to the line-at-a-time path.
  while (n < max && end - p >= kReach && take(p, out)) ++n;
  return n;
}

}  // namespace splice

IO_TARGET_END

#else

size_t splice::detail::take_pairs_avx512(const char*& p, const char* end, char*& out, size_t max) {
  return take_pairs_portable(p, end, out, max);
}

#endif
