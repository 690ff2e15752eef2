// Short texts with AVX-512: the text in two vectors, and for each pattern
// byte a compare into a mask register, whose lowest bit above the last
// match is the next match.

#include "subseq/match.h"

#if defined(__x86_64__)

#include <cstdint>

#include "kernels/isa.h"
#include "kernels/simd.h"

IO_TARGET_BEGIN(IO_TARGET_AVX512)

bool subseq::detail::short_avx512(std::string_view s, std::string_view t) {
  const auto size = static_cast<unsigned>(t.size());
  // The text positions after the last match, in two halves of 64.
  uint64_t free_low = _bzhi_u64(~uint64_t{0}, size);
  uint64_t free_high = size > 64 ? _bzhi_u64(~uint64_t{0}, size - 64) : 0;
  const __m512i low = _mm512_maskz_loadu_epi8(free_low, t.data());
  const __m512i high = _mm512_maskz_loadu_epi8(free_high, t.data() + 64);
  for (char c : s) {
    const __m512i wanted = _mm512_set1_epi8(c);
    uint64_t at = _mm512_cmpeq_epi8_mask(low, wanted) & free_low;
    if (at) {
      free_low &= ~_blsmsk_u64(at);  // everything above the lowest match stays free
      continue;
    }
    at = _mm512_cmpeq_epi8_mask(high, wanted) & free_high;
    if (!at) return false;
    free_low = 0;
    free_high &= ~_blsmsk_u64(at);
  }
  return true;
}

IO_TARGET_END

#else

bool subseq::detail::short_avx512(std::string_view s, std::string_view t) {
  return short_portable(s, t);
}

#endif
