// The AVX2 kernel set: 32 bytes a vector.

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "kernels/digits.h"
#include "kernels/isa.h"
#include "kernels/kernels.h"

// Everything defined from here on may use the instructions of
// IO_TARGET_AVX2; it is only called once start-up has found them all.
IO_TARGET_BEGIN(IO_TARGET_AVX2)

#include "kernels/kernels_vector.h"

namespace {

struct Avx2 {
  using Bytes = __m256i;
  using Matches = __m256i;
  using Mask = uint32_t;
  using Ints = __m256i;
  static constexpr unsigned kWidth = 32, kBitsPerByte = 1, kLanes = 8;
  static constexpr Mask kAll = 0xFFFFFFFF;
  static constexpr bool kMaskedLoads = false;
  static constexpr size_t kCountRoom = 255, kIntCountRoom = SIZE_MAX;

  static Bytes load(const char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static Bytes splat(char c) { return _mm256_set1_epi8(c); }
  static Matches equal(Bytes a, Bytes b) { return _mm256_cmpeq_epi8(a, b); }
  // Bytes below `limit`, read as unsigned: min(x, limit - 1) == x.
  static Matches below(Bytes x, char limit) {
    return _mm256_cmpeq_epi8(_mm256_min_epu8(x, splat(static_cast<char>(limit - 1))), x);
  }
  static Matches space(Bytes b) {
    return _mm256_or_si256(below(_mm256_sub_epi8(b, splat(9)), 5), equal(b, splat(' ')));
  }
  static Matches digit(Bytes b) { return below(_mm256_sub_epi8(b, splat('0')), 10); }
  static Mask mask(Matches m) { return static_cast<Mask>(_mm256_movemask_epi8(m)); }
  static Mask differ(Bytes a, Bytes b) { return ~mask(equal(a, b)); }
  static unsigned first(Mask m) { return _tzcnt_u32(m); }

  static Bytes zero() { return _mm256_setzero_si256(); }
  static Bytes count(Bytes counts, Matches m) { return _mm256_sub_epi8(counts, m); }
  static size_t sum(Bytes counts) {
    __m256i sums = _mm256_sad_epu8(counts, zero());
    return static_cast<size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                               _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
  }

  static Ints load(const int32_t* v) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v));
  }
  static Ints splat_ints(int32_t t) { return _mm256_set1_epi32(t); }
  static __m256i zero_wide() { return zero(); }
  static __m256i add_signed(__m256i w, Ints x) {
    w = _mm256_add_epi64(w, _mm256_cvtepi32_epi64(_mm256_castsi256_si128(x)));
    return _mm256_add_epi64(w, _mm256_cvtepi32_epi64(_mm256_extracti128_si256(x, 1)));
  }
  static __m256i add_magnitudes(__m256i w, Ints x) {
    // |x| as an unsigned 32-bit value: 2^31 for the most negative.
    __m256i size = _mm256_abs_epi32(x);
    w = _mm256_add_epi64(w, _mm256_cvtepu32_epi64(_mm256_castsi256_si128(size)));
    return _mm256_add_epi64(w, _mm256_cvtepu32_epi64(_mm256_extracti128_si256(size, 1)));
  }
  static uint64_t total(__m256i w) {
    __m128i pair = _mm_add_epi64(_mm256_castsi256_si128(w), _mm256_extracti128_si256(w, 1));
    return static_cast<uint64_t>(_mm_cvtsi128_si64(pair) + _mm_extract_epi64(pair, 1));
  }
  static Ints greater(Ints x, Ints t) { return _mm256_cmpgt_epi32(x, t); }
  // Counted a vector at a time, the bits of its sign mask.
  static size_t zero_ints() { return 0; }
  static size_t count_ints(size_t counts, Ints m) {
    return counts + static_cast<size_t>(_mm_popcnt_u32(
                        static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(m)))));
  }
  static size_t total_ints(size_t counts) { return counts; }
};

// A range shorter than a vector is searched 16 bytes at a time, by the
// SSE2 set, rather than a byte at a time.
const char* find_byte(const char* p, const char* end, char c) {
  if (end - p < 32) return io::kernels_detail::sse2.find_byte(p, end, c);
  return find_byte<Avx2>(p, end, c);
}

constexpr io::Kernels avx2_kernels() {
  io::Kernels k = vector_kernels<Avx2>("avx2");
  k.find_byte = find_byte;
  return k;
}

}  // namespace

constinit const io::Kernels io::kernels_detail::avx2 = avx2_kernels();

IO_TARGET_END

#endif
