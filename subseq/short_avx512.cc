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
  uint64_t free_high = _bzhi_u64(~uint64_t{0}, size > 64 ? size - 64 : 0);
  const __m512i low = _mm512_maskz_loadu_epi8(free_low, t.data());
  const __m512i high = _mm512_maskz_loadu_epi8(free_high, t.data() + 64);
  for (char c : s) {
    const __m512i wanted = _mm512_set1_epi8(c);
    uint64_t in_low = _cvtmask64_u64(_mm512_cmpeq_epi8_mask(low, wanted));
    uint64_t in_high = _cvtmask64_u64(_mm512_cmpeq_epi8_mask(high, wanted));
    // Where the byte occurs, in general registers: the compares then need
    // not wait for the steps before, as they would if the compiler folded
    // the free positions into them as masks.
    asm("" : "+r"(in_low), "+r"(in_high));
    const uint64_t at_low = in_low & free_low;
    const uint64_t at_high = in_high & free_high;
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
