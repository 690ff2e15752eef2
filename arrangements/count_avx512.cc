// The counts with AVX-512: the exact ones (exact.h) two words to a vector,
// and the steps of the count for many long words at once, one word in each
// lane of vectors of doubles. Each lane takes exactly the steps of test()
// in the same order, each rounded once to double, so the counts are the
// same to the last bit.

#include "arrangements/count.h"

#if defined(__x86_64__)

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "arrangements/exact.h"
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

// ---- Exact counts, several words to a vector ----
//
// The words sit in slots of 16 or 32 bytes of a vector, zeros after them.
// The repeat entry of byte i, how often it occurs up to i, is 1 plus the
// number of distances d with byte i - d equal to it: the words are
// compared with themselves moved d places on within their slots, zeros
// brought in, for every d up to the longest word's. The entries' odd parts
// and factors of two come from tables; the odd parts of each slot are
// multiplied in a tree (none passes that of the whole word, below 2^53:
// exact.h) and the factors of two added up.

// Words of up to 16 bytes go four to a vector, longer ones two.
constexpr size_t kShortWord = 16;
static_assert(kExactLength <= 32);

// The words of a slot width moved d places on.
template <size_t kSlot, size_t d>
__m512i moved(__m512i word, __m512i lane_up) {
  if constexpr (d >= 16) {
    return _mm512_bslli_epi128(lane_up, d - 16);
  } else if constexpr (kSlot == 16) {
    return _mm512_bslli_epi128(word, d);
  } else {
    // The last d bytes of the lane before within the slot, or zeros.
    return _mm512_alignr_epi8(word, lane_up, 16 - d);
  }
}

// How many of the d places moved reach past the start of a slot at each
// byte: where the word holds a zero byte, each of those met a zero brought
// in rather than a byte of the word.
template <size_t kSlot>
alignas(64) constexpr auto kPastStart = [] {
  constexpr size_t kReach = std::min(kSlot, kExactLength) - 1;
  std::array<uint8_t, 64> table{};
  for (size_t i = 0; i < 64; ++i) {
    size_t at = i % kSlot;
    table[i] = static_cast<uint8_t>(at < kReach ? kReach - at : 0);
  }
  return table;
}();

// One more in the entries where the words moved d places on match them.
template <size_t kSlot, size_t d>
__m512i add_matches(__m512i entries, __m512i word, __m512i lane_up) {
  const __m512i other = moved<kSlot, d>(word, lane_up);
  return _mm512_mask_add_epi8(entries, _mm512_cmpeq_epi8_mask(word, other), entries,
                              _mm512_set1_epi8(1));
}

// The repeat entries of the words in their slots (past their ends, what
// the zeros there give).
template <size_t kSlot, size_t... d>
__m512i entries(__m512i word, std::index_sequence<d...>) {
  const __m512i zero = _mm512_setzero_si512();
  // For slots of 32: the first 16-byte lane of each slot moved to the
  // second, zeros in the first.
  const __m512i lane_up =
      kSlot == 16 ? zero : _mm512_maskz_shuffle_i64x2(0xcc, word, word, _MM_SHUFFLE(2, 2, 0, 0));
  __m512i entries = _mm512_set1_epi8(1);
  ((entries = add_matches<kSlot, d + 1>(entries, word, lane_up)), ...);
  return _mm512_mask_sub_epi8(entries, _mm512_cmpeq_epi8_mask(word, zero), entries,
                              _mm512_load_si512(kPastStart<kSlot>.data()));
}

// The odd part and the factors of two of 0 to 63 (0 for 0).
alignas(64) constexpr auto kOddParts = [] {
  std::array<uint8_t, 64> table{};
  for (unsigned n = 1; n < 64; ++n) table[n] = static_cast<uint8_t>(n >> std::countr_zero(n));
  return table;
}();
alignas(64) constexpr auto kTwos = [] {
  std::array<uint8_t, 64> table{};
  for (unsigned n = 1; n < 64; ++n) table[n] = static_cast<uint8_t>(std::countr_zero(n));
  return table;
}();

// The exact counts of the words of words[0 .. n) named by at[0 .. k),
// 64 / kSlot of them (k may be fewer), each at most kSlot and
// kExactLength bytes long, into counts.
template <size_t kSlot>
void count_slots(const std::string_view* words, const uint16_t* at, size_t k, double* counts) {
  constexpr size_t kPer = 64 / kSlot;
  __m512i word = _mm512_setzero_si512();
  uint64_t there = 0;
  // L! of each word, which its count divides.
  double factorials[4] = {1.0, 1.0, 1.0, 1.0};
#pragma GCC unroll 4
  for (size_t j = 0; j < kPer; ++j) {
    const std::string_view w = j < k ? words[at[j]] : std::string_view();
    factorials[j] = detail::kFactorials[w.size()];
    const uint64_t bytes = _bzhi_u64(~0ull, w.size());
    there |= bytes << (kSlot * j);
    if constexpr (kSlot == 16) {
      word = _mm512_mask_broadcast_i32x4(
          word, 0xf << (4 * j), _mm_maskz_loadu_epi8(static_cast<__mmask16>(bytes), w.data()));
    } else {
      word = _mm512_mask_broadcast_i64x4(
          word, 0xf << (4 * j), _mm256_maskz_loadu_epi8(static_cast<__mmask32>(bytes), w.data()));
    }
  }
  constexpr size_t kReach = std::min(kSlot, kExactLength) - 1;
  const __m512i one = _mm512_set1_epi8(1);
  // Past the end of a word the entries are 1: they change nothing.
  const __m512i all =
      _mm512_mask_mov_epi8(one, there, entries<kSlot>(word, std::make_index_sequence<kReach>()));
  __m512i odd = _mm512_permutexvar_epi8(all, _mm512_load_si512(kOddParts.data()));
  // Neighbours multiplied: bytes into 16 bits, 32, 64, and the 64-bit
  // lanes of each slot.
  odd =
      _mm512_mullo_epi16(_mm512_and_si512(odd, _mm512_set1_epi16(0xff)), _mm512_srli_epi16(odd, 8));
  odd = _mm512_mullo_epi32(_mm512_and_si512(odd, _mm512_set1_epi32(0xffff)),
                           _mm512_srli_epi32(odd, 16));
  odd = _mm512_mul_epu32(odd, _mm512_srli_epi64(odd, 32));
  odd = _mm512_mullo_epi64(odd, _mm512_shuffle_epi32(odd, _MM_PERM_BADC));
  __m512i twos = _mm512_sad_epu8(_mm512_permutexvar_epi8(all, _mm512_load_si512(kTwos.data())),
                                 _mm512_setzero_si512());
  twos = _mm512_add_epi64(twos, _mm512_shuffle_epi32(twos, _MM_PERM_BADC));
  if constexpr (kSlot == 32) {
    odd = _mm512_mullo_epi64(odd, _mm512_shuffle_i64x2(odd, odd, _MM_SHUFFLE(2, 3, 0, 1)));
    twos = _mm512_add_epi64(twos, _mm512_shuffle_i64x2(twos, twos, _MM_SHUFFLE(2, 3, 0, 1)));
  }
  // The product of each slot's entries, odd * 2^twos, a double exactly,
  // and L! over it (exact.h), from the first 64-bit lane of each slot.
  constexpr __mmask8 kFirst = kSlot == 16 ? 0x55 : 0x11;
  const __m256d repeats = _mm512_castpd512_pd256(
      _mm512_scalef_pd(_mm512_cvtepu64_pd(_mm512_maskz_compress_epi64(kFirst, odd)),
                       _mm512_cvtepi64_pd(_mm512_maskz_compress_epi64(kFirst, twos))));
  alignas(32) double results[4];
  _mm256_store_pd(
      results,
      _mm256_div_pd(
          // From registers: a load of the four just stored would wait.
          _mm256_set_pd(factorials[3], factorials[2], factorials[1], factorials[0]), repeats));
  for (size_t j = 0; j < k; ++j) counts[at[j]] = results[j];
}

}  // namespace

void detail::count_avx512(const std::string_view* words, size_t n, double* counts) {
  const std::string_view* pending[kWords];
  double* into[kWords];
  size_t waiting = 0;
  constexpr size_t kChunk = 256;
  for (size_t from = 0; from < n; from += kChunk) {
    size_t m = std::min(kChunk, n - from);
    const std::string_view* chunk = words + from;
    // The words by length: those of up to 16 bytes four to a vector, up
    // to kExactLength two to a vector, and the long ones in lanes.
    uint16_t shorter[kChunk], longer[kChunk];
    size_t shorts = 0, middles = 0;
    for (size_t i = 0; i < m; ++i) {
      size_t length = chunk[i].size();
      shorter[shorts] = static_cast<uint16_t>(i);
      shorts += length <= kShortWord;
      longer[middles] = static_cast<uint16_t>(i);
      middles += length - kShortWord - 1 < kExactLength - kShortWord;
      if (length <= kExactLength) continue;
      pending[waiting] = &chunk[i];
      into[waiting++] = &counts[from + i];
      if (waiting == kWords) {
        count_lanes(pending, waiting, into);
        waiting = 0;
      }
    }
    for (size_t j = 0; j < shorts; j += 4) {
      count_slots<16>(chunk, shorter + j, std::min<size_t>(4, shorts - j), counts + from);
    }
    for (size_t j = 0; j < middles; j += 2) {
      count_slots<32>(chunk, longer + j, std::min<size_t>(2, middles - j), counts + from);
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
