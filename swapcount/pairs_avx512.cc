// The count of short sequences with AVX-512 (bubble.h): every pair of
// elements compared, sixteen pairs at a time, with no sort.

#include "kernels/isa.h"
#include "swapcount/bubble.h"

#if defined(__x86_64__)

#include <cstdint>

#include "kernels/simd.h"

IO_TARGET_BEGIN(IO_TARGET_AVX512)

// The inversions are the pairs of positions p < p + d with a[p] > a[p + d]:
// for each block of 16 positions and each distance d, one compare of the
// block with the 16 elements d places on. The sequence is copied with 16
// elements of INT32_MAX after it, so that a compare reaching past its end
// counts nothing there (no element is greater than INT32_MAX, nor is the
// padding greater than anything). Each pair is compared once whatever the
// values, so the work is the same for every sequence of a length, about
// n * n / 32 compares, and there is no branch on the data: less than
// sorting up to a few hundred elements.
int bubble_paths::pairs_avx512(const int* a, int n) {
  alignas(64) int padded[kPairsUpTo + 32];
  const int blocks = (n + 15) / 16;
  for (int k = 0; k <= blocks; ++k) {
    int left = n - 16 * k;
    auto there = static_cast<__mmask16>(left >= 16 ? 0xffff : left > 0 ? (1u << left) - 1 : 0);
    _mm512_store_si512(padded + 16 * k,
                       _mm512_mask_loadu_epi32(_mm512_set1_epi32(INT32_MAX), there, a + 16 * k));
  }
  // Two sums, so that each addition need not wait for the one before.
  __m512i sums[2] = {_mm512_setzero_si512(), _mm512_setzero_si512()};
  auto add = [](__m512i& sum, __m512i block, const int* other) {
    __mmask16 greater = _mm512_cmpgt_epi32_mask(block, _mm512_loadu_si512(other));
    sum = _mm512_mask_sub_epi32(sum, greater, sum, _mm512_set1_epi32(-1));
  };
  for (int k = 0; k < blocks; ++k) {
    const int* from = padded + 16 * k;
    const __m512i block = _mm512_load_si512(from);
    // Past n - 16 k places every compare meets the padding alone.
    const int reach = n - 16 * k;
    int d = 1;
    for (; d + 1 < reach; d += 2) {
      add(sums[0], block, from + d);
      add(sums[1], block, from + d + 1);
    }
    if (d < reach) add(sums[0], block, from + d);
  }
  return _mm512_reduce_add_epi32(_mm512_add_epi32(sums[0], sums[1]));
}

IO_TARGET_END

#else

int bubble_paths::pairs_avx512(const int* a, int n) {
  return exchanges_portable(a, n);
}

#endif
