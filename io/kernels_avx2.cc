// The AVX2 kernel set: 32 bytes classified per step for whitespace and line
// feeds; the integer scanners are the SSE2 ones (an integer and the
// whitespace before it fit one 16-byte window).

#if defined(__x86_64__)

#include <immintrin.h>

#include "io/digits.h"
#include "io/kernels.h"

namespace io {
namespace kernels_detail {
size_t scan_i32_sse2(const char*& p, const char* end, int32_t* out, size_t max);
size_t scan_u64_sse2(const char*& p, const char* end, uint64_t* out, size_t max);
}  // namespace kernels_detail

namespace {

#define AVX2 __attribute__((target("avx2,bmi")))

AVX2 __m256i load(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

AVX2 uint32_t space_mask(__m256i b) {
  __m256i control = _mm256_sub_epi8(b, _mm256_set1_epi8(9));
  control = _mm256_cmpeq_epi8(_mm256_min_epu8(control, _mm256_set1_epi8(4)), control);
  return _mm256_movemask_epi8(
      _mm256_or_si256(control, _mm256_cmpeq_epi8(b, _mm256_set1_epi8(' '))));
}

AVX2 const char* skip_space(const char* p, const char* end) {
  for (; end - p >= 32; p += 32) {
    uint32_t other = ~space_mask(load(p));
    if (other) return p + _tzcnt_u32(other);
  }
  while (p != end && digits::is_space(*p)) ++p;
  return p;
}

AVX2 const char* find_space(const char* p, const char* end) {
  for (; end - p >= 32; p += 32) {
    uint32_t space = space_mask(load(p));
    if (space) return p + _tzcnt_u32(space);
  }
  while (p != end && !digits::is_space(*p)) ++p;
  return p;
}

AVX2 size_t count_lines(const char* p, const char* end) {
  const __m256i lf = _mm256_set1_epi8('\n');
  size_t lines = 0;
  while (end - p >= 32) {
    // Each byte of `counts` counts the line feeds at its place, for at most
    // 255 steps; then the bytes are summed.
    __m256i counts = _mm256_setzero_si256();
    for (int step = 0; step < 255 && end - p >= 32; ++step, p += 32) {
      counts = _mm256_sub_epi8(counts, _mm256_cmpeq_epi8(load(p), lf));
    }
    __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
    lines += _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
             _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3);
  }
  for (; p != end; ++p) lines += *p == '\n';
  return lines;
}

}  // namespace

const Kernels kernels_detail::avx2 = {"avx2",
                                      skip_space,
                                      find_space,
                                      count_lines,
                                      kernels_detail::scan_i32_sse2,
                                      kernels_detail::scan_u64_sse2};

}  // namespace io

#endif
