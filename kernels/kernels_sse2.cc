// The SSE2 kernel set, the baseline of every x86-64 processor: 16 bytes a
// vector.

#if defined(__x86_64__)

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "kernels/kernels.h"
#include "kernels/kernels_vector.h"

namespace {

// The vector operations that vector_kernels builds on for SSE2: a 128-bit vector holds 16 bytes or
// 4 int32 lanes, and a byte mask has one bit per byte.
struct Sse2 {
  using Bytes = __m128i;
  using Matches = __m128i;
  using Mask = uint32_t;
  using Ints = __m128i;
  static constexpr unsigned kWidth = 16, kBitsPerByte = 1, kLanes = 4;
  static constexpr Mask kAll = 0xFFFF;
  static constexpr bool kMaskedLoads = false;
  // A byte counter gains 1 for each counted match, so it can take 255 counts before it wraps; an
  // int32 counter can take 2^31.
  static constexpr size_t kCountRoom = 255, kIntCountRoom = size_t{1} << 31;

  static Bytes load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static Bytes splat(char c) { return _mm_set1_epi8(c); }
  static Matches equal(Bytes a, Bytes b) { return _mm_cmpeq_epi8(a, b); }
  // Bytes below `limit`, read as unsigned: min(x, limit - 1) == x.
  static Matches below(Bytes x, char limit) {
    // Subtracting the low end first turns a byte range test into one unsigned compare: with limit
    // 10, x = 12 gives min(12, 9) = 9, which is not 12, so no match.
    return _mm_cmpeq_epi8(_mm_min_epu8(x, splat(static_cast<char>(limit - 1))), x);
  }
  static Matches space(Bytes b) {
    // Bytes 9 to 13 (tab to carriage return) become 0 to 4, and bytes below 9 wrap to values above
    // 246.
    return _mm_or_si128(below(_mm_sub_epi8(b, splat(9)), 5), equal(b, splat(' ')));
  }
  static Matches digit(Bytes b) { return below(_mm_sub_epi8(b, splat('0')), 10); }
  static Mask mask(Matches m) { return static_cast<Mask>(_mm_movemask_epi8(m)); }
  // Only the low 16 bits are kept, because ~ also sets the upper bits.
  static Mask differ(Bytes a, Bytes b) { return ~mask(equal(a, b)) & kAll; }
  // m must not be zero, since __builtin_ctz is undefined on 0.
  static unsigned first(Mask m) { return static_cast<unsigned>(__builtin_ctz(m)); }

  static Bytes zero() { return _mm_setzero_si128(); }
  // A match is 0xFF, which is -1 as a byte, so subtracting it adds 1.
  static Bytes count(Bytes counts, Matches m) { return _mm_sub_epi8(counts, m); }
  static size_t sum(Bytes counts) {
    __m128i sums = _mm_sad_epu8(counts, zero());
    // _mm_sad_epu8 against zero sums each half's 8 bytes into a 64-bit lane; 16-bit word 4 holds
    // the high half's sum, at most 2040.
    return static_cast<size_t>(_mm_cvtsi128_si64(sums) + _mm_extract_epi16(sums, 4));
  }

  static Ints load(const int32_t* v) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
  }
  static Ints splat_ints(int32_t t) { return _mm_set1_epi32(t); }
  static __m128i zero_wide() { return zero(); }
  // The lanes widened to 64 bits, as pairs of 32-bit halves.
  static __m128i add_wide(__m128i w, Ints x, Ints high) {
    // Interleaving x with high builds 64-bit lanes from x as the low half and high as the high
    // half; high is the sign word or zero.
    return _mm_add_epi64(w,
                         _mm_add_epi64(_mm_unpacklo_epi32(x, high), _mm_unpackhi_epi32(x, high)));
  }
  static __m128i add_signed(__m128i w, Ints x) { return add_wide(w, x, _mm_srai_epi32(x, 31)); }
  static __m128i add_magnitudes(__m128i w, Ints x) {
    // |x| as an unsigned 32-bit value: 2^31 for the most negative.
    __m128i sign = _mm_srai_epi32(x, 31);
    // Xor with the sign, then subtract it: this negates a lane whose sign word is -1 and leaves
    // other lanes as they are.
    return add_wide(w, _mm_sub_epi32(_mm_xor_si128(x, sign), sign), zero());
  }
  static uint64_t total(__m128i w) {
    return static_cast<uint64_t>(_mm_cvtsi128_si64(w) +
                                 _mm_cvtsi128_si64(_mm_unpackhi_epi64(w, w)));
  }
  static Ints greater(Ints x, Ints t) { return _mm_cmpgt_epi32(x, t); }
  static Ints zero_ints() { return zero(); }
  static Ints count_ints(Ints counts, Ints m) { return _mm_sub_epi32(counts, m); }
  static size_t total_ints(Ints counts) {
    // 0x4E swaps the 64-bit halves and 0xB1 swaps neighbouring 32-bit lanes, so after both adds
    // lane 0 holds the sum of all four lanes.
    counts = _mm_add_epi32(counts, _mm_shuffle_epi32(counts, 0x4E));
    counts = _mm_add_epi32(counts, _mm_shuffle_epi32(counts, 0xB1));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(counts));
  }
};

}  // namespace

constinit const io::Kernels io::kernels_detail::sse2 = vector_kernels<Sse2>("sse2");

#endif
