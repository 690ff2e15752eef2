// Short texts with AVX-512: the text in two vectors, and for each pattern
// byte a compare into a mask of where it occurs, whose lowest bit above
// the last match is the next match.

#include "subseq/match.h"

#if defined(__x86_64__)

#include <cstdint>

#include "kernels/isa.h"
#include "kernels/simd.h"

IO_TARGET_BEGIN(IO_TARGET_AVX512)

bool subseq::detail::short_avx512(std::string_view s, std::string_view t) {
  static_assert(kShortText <= 128);
  const auto size = static_cast<unsigned>(t.size());
  // The text positions after the last match, in two halves of 64.
  uint64_t free_low = _bzhi_u64(~uint64_t{0}, size);
  uint64_t free_high = size > 64 ? _bzhi_u64(~uint64_t{0}, size - 64) : 0;
  const __m512i low = _mm512_maskz_loadu_epi8(free_low, t.data());
  const __m512i high = _mm512_maskz_loadu_epi8(free_high, t.data() + 64);
  // Where each pattern byte occurs, all of them first: the step from one
  // match to the next is then a few instructions on general registers,
  // not a compare and two moves between mask and general registers.
  uint64_t where[2 * kShortText];
  for (size_t j = 0; j < s.size(); ++j) {
    const __m512i wanted = _mm512_set1_epi8(s[j]);
    where[2 * j] = _cvtmask64_u64(_mm512_cmpeq_epi8_mask(low, wanted));
    where[2 * j + 1] = _cvtmask64_u64(_mm512_cmpeq_epi8_mask(high, wanted));
  }
  for (size_t j = 0; j < s.size(); ++j) {
    const uint64_t at_low = where[2 * j] & free_low;
    const uint64_t at_high = where[2 * j + 1] & free_high;
    if ((at_low | at_high) == 0) return false;
    // Everything above the lowest match stays free: the positions up to it
    // are at ^ (at - 1) of the 128 bits, the high half borrowing where the
    // low one has no match.
    free_low &= ~(at_low ^ (at_low - 1));
    free_high &= ~(at_high ^ (at_high - (at_low == 0)));
  }
  return true;
}

IO_TARGET_END

#else

bool subseq::detail::short_avx512(std::string_view s, std::string_view t) {
  return short_portable(s, t);
}

#endif
