// The count of short sequences with AVX-512 (bubble.h): every pair of
// elements compared, sixteen pairs at a time, with no sort.

#include "kernels/isa.h"
#include "swapcount/bubble.h"

#if defined(__x86_64__)

#include <cstdint>

#include "kernels/simd.h"

IO_TARGET_BEGIN(IO_TARGET_AVX512)

// The inversions are the pairs of positions p < q with a[p] > a[q]. The
// sequence is cut into blocks of 16, and each block is compared with the
// 16 elements that start at each later position, from 1 to 16 places on
// at first: a compare counts 16 pairs, each pair counted by the block of
// its first element. The sequence is copied with elements of INT32_MAX
// after it, so that a compare reaching past its end counts nothing there
// (no element is greater than INT32_MAX, nor is the padding greater than
// anything), and whole groups of 16 compares can be taken with no loop on
// how many are left. Each pair is compared once whatever the values: about
// n * n / 32 compares, with no branch on the data, which is less than
// sorting up to a few hundred elements.
int bubble_paths::pairs_avx512(const int* a, int n) {
  // Room for the compares of the last group: 16 + 15 elements past the
  // last block, and 16 more.
  alignas(64) int padded[kPairsUpTo + 48];
  const int blocks = (n + 15) / 16;
  for (int k = 0; k < blocks + 2; ++k) {
    int left = n - 16 * k;
    auto there = static_cast<__mmask16>(left >= 16 ? 0xffff : left > 0 ? (1u << left) - 1 : 0);
    _mm512_store_si512(padded + 16 * k,
                       _mm512_mask_loadu_epi32(_mm512_set1_epi32(INT32_MAX), there, a + 16 * k));
  }
  // Four sums, so that each addition need not wait for the one before.
  __m512i sums[4] = {};
  // The elements from positions 16 s + 1 to 16 s + 16 on, against every
  // block that starts before them: block k then meets the pairs 16 (s - k)
  // + 1 to 16 (s - k) + 16 places apart. No position from n - 1 on
  // starts a pair.
  for (int s = 0; 16 * s + 1 < n; ++s) {
    const int* later = padded + 16 * s + 1;
    for (int k = 0; k <= s; ++k) {
      const __m512i block = _mm512_load_si512(padded + 16 * k);
#pragma GCC unroll 16
      for (int d = 0; d < 16; ++d) {
        __mmask16 greater = _mm512_cmpgt_epi32_mask(block, _mm512_loadu_si512(later + d));
        sums[d % 4] =
            _mm512_mask_sub_epi32(sums[d % 4], greater, sums[d % 4], _mm512_set1_epi32(-1));
      }
    }
  }
  return _mm512_reduce_add_epi32(
      _mm512_add_epi32(_mm512_add_epi32(sums[0], sums[1]), _mm512_add_epi32(sums[2], sums[3])));
}

IO_TARGET_END

#else

int bubble_paths::pairs_avx512(const int* a, int n) {
  return exchanges_portable(a, n);
}

#endif
