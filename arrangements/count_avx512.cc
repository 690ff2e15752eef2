// The steps of the count for many long words at once, one word in each
// lane of vectors of doubles. Each lane takes exactly the steps of test()
// in the same order, each rounded once to double, so the counts are the
// same to the last bit.

#include "arrangements/count.h"

#if defined(__x86_64__)

#include <algorithm>
#include <cstdint>

#include "kernels/isa.h"
#include "kernels/simd.h"

IO_TARGET_BEGIN(IO_TARGET_AVX512)

namespace arrangements {
namespace {

constexpr size_t kLanes = 8;
// Vectors stepped side by side: each step waits for a division, and four
// independent ones keep the divider busy.
constexpr size_t kVectors = 4;
constexpr size_t kWords = kLanes * kVectors;

// The repeat list of a word (repeats.h) from compares of the word with
// each of its bytes: the entry of byte i is how often it occurs up to i.
// No count in memory is stored and loaded again for the next byte.
size_t repeat_list(std::string_view word, int* repeats) {
  auto length = static_cast<unsigned>(word.size());
  const __m256i bytes = _mm256_maskz_loadu_epi8(_bzhi_u32(~0u, length), word.data());
  size_t k = 0;
  for (unsigned i = 0; i < length; ++i) {
    uint32_t same = _mm256_cmpeq_epi8_mask(bytes, _mm256_set1_epi8(word[i]));
    int seen = static_cast<int>(_mm_popcnt_u32(_bzhi_u32(same, i + 1)));
    repeats[k] = seen;
    k += seen > 1;
  }
  return k;
}

// The counts of up to kWords words of 2 to 31 bytes.
void count_lanes(const std::string_view* const* words, size_t n, double* const* counts) {
  // factors[i][w]: what the divisor of word w is multiplied by at step i
  // (the repeat entries from the last back, one per step), 1 once none is
  // left or past the word's end.
  alignas(64) double factors[kMaxWord + 1][kWords];
  std::fill(&factors[0][0], &factors[0][0] + (kMaxWord + 1) * kWords, 1.0);
  alignas(64) double lengths[kWords] = {};
  size_t longest = 0;
  for (size_t w = 0; w < n; ++w) {
    const std::string_view& word = *words[w];
    int repeats[kMaxWord];
    size_t k = repeat_list(word, repeats);
    for (size_t step = 2; step <= k + 1; ++step) factors[step][w] = repeats[k + 1 - step];
    lengths[w] = static_cast<double>(word.size());
    longest = std::max(longest, word.size());
  }
  const __m512d one = _mm512_set1_pd(1.0);
  __m512d product[kVectors], divisor[kVectors], length[kVectors];
#pragma GCC unroll 4
  for (size_t v = 0; v < kVectors; ++v) {
    product[v] = divisor[v] = one;
    length[v] = _mm512_load_pd(lengths + kLanes * v);
  }
  for (size_t step = 2; step <= longest; ++step) {
    const __m512d i = _mm512_set1_pd(static_cast<double>(step));
#pragma GCC unroll 4
    for (size_t v = 0; v < kVectors; ++v) {
      // Only the words that have this step take it.
      __mmask8 taking = _mm512_cmp_pd_mask(i, length[v], _CMP_LE_OQ);
      product[v] = _mm512_mask_mul_pd(product[v], taking, product[v], i);
      divisor[v] = _mm512_mask_mul_pd(divisor[v], taking, divisor[v],
                                      _mm512_load_pd(factors[step] + kLanes * v));
      // fmod(product, divisor) == 0 exactly when the quotient is a whole
      // number: then it is exact as a double (its odd part divides that
      // of the product, which has at most 53 bits), so it is the rounded
      // quotient q, and q * divisor - product is 0 without rounding. A q
      // that is whole but not the exact quotient leaves a remainder, a
      // whole number, that the single rounding of the fused multiply-add
      // keeps apart from 0. With the divisor at 1 the division changes
      // nothing, as skipping it.
      __m512d q = _mm512_div_pd(product[v], divisor[v]);
      __mmask8 whole =
          _mm512_cmp_pd_mask(_mm512_roundscale_pd(q, _MM_FROUND_TO_ZERO), q, _CMP_EQ_OQ);
      __mmask8 exact = _mm512_cmp_pd_mask(_mm512_fmsub_pd(q, divisor[v], product[v]),
                                          _mm512_setzero_pd(), _CMP_EQ_OQ);
      __mmask8 divided = taking & whole & exact;
      product[v] = _mm512_mask_mov_pd(product[v], divided, q);
      divisor[v] = _mm512_mask_mov_pd(divisor[v], divided, one);
    }
  }
  alignas(64) double results[kWords];
  for (size_t v = 0; v < kVectors; ++v) _mm512_store_pd(results + kLanes * v, product[v]);
  for (size_t w = 0; w < n; ++w) *counts[w] = results[w];
}

}  // namespace

void detail::count_avx512(const std::string_view* words, size_t n, double* counts) {
  const std::string_view* pending[kWords];
  double* into[kWords];
  size_t waiting = 0;
  for (size_t i = 0; i < n; ++i) {
    // Those counted exactly in integers (test()) stay out of the lanes.
    if (words[i].size() <= kExactLength) {
      counts[i] = test(words[i].data(), words[i].size());
      continue;
    }
    pending[waiting] = &words[i];
    into[waiting++] = &counts[i];
    if (waiting == kWords) {
      count_lanes(pending, waiting, into);
      waiting = 0;
    }
  }
  if (waiting > 0) count_lanes(pending, waiting, into);
}

}  // namespace arrangements

IO_TARGET_END

#else

void arrangements::detail::count_avx512(const std::string_view* words, size_t n, double* counts) {
  count_portable(words, n, counts);
}

#endif
