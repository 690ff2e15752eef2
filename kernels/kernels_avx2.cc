// The AVX2 kernel set: 32 bytes classified per step.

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

#include "kernels/kernels_split.h"
#include "kernels/kernels_window.h"

namespace io {
namespace {

__m256i load(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Bytes below `limit`, read as unsigned: min(x, limit - 1) == x.
__m256i below(__m256i x, char limit) {
  return _mm256_cmpeq_epi8(_mm256_min_epu8(x, _mm256_set1_epi8(static_cast<char>(limit - 1))), x);
}

uint32_t space_mask(__m256i b) {
  __m256i control = below(_mm256_sub_epi8(b, _mm256_set1_epi8(9)), 5);
  return _mm256_movemask_epi8(
      _mm256_or_si256(control, _mm256_cmpeq_epi8(b, _mm256_set1_epi8(' '))));
}

uint32_t digit_mask(__m256i b) {
  return _mm256_movemask_epi8(below(_mm256_sub_epi8(b, _mm256_set1_epi8('0')), 10));
}

const char* skip_space(const char* p, const char* end) {
  for (; end - p >= 32; p += 32) {
    uint32_t other = ~space_mask(load(p));
    if (other) return p + _tzcnt_u32(other);
  }
  while (p != end && digits::is_space(*p)) ++p;
  return p;
}

const char* find_space(const char* p, const char* end) {
  for (; end - p >= 32; p += 32) {
    uint32_t space = space_mask(load(p));
    if (space) return p + _tzcnt_u32(space);
  }
  while (p != end && !digits::is_space(*p)) ++p;
  return p;
}

size_t count_lines(const char* p, const char* end) {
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

const char* find_byte(const char* p, const char* end, char c) {
  if (end - p < 32) return kernels_detail::sse2.find_byte(p, end, c);
  const __m256i wanted = _mm256_set1_epi8(c);
  for (; end - p >= 32; p += 32) {
    uint32_t found = _mm256_movemask_epi8(_mm256_cmpeq_epi8(load(p), wanted));
    if (found) return p + _tzcnt_u32(found);
  }
  if (p == end) return end;
  // The last bytes in a window that ends at the end, over bytes already
  // searched.
  unsigned done = 32 - static_cast<unsigned>(end - p);
  uint32_t found = _mm256_movemask_epi8(_mm256_cmpeq_epi8(load(end - 32), wanted)) >> done;
  return found ? p + _tzcnt_u32(found) : end;
}

size_t common_prefix(const char* a, const char* b, size_t n) {
  size_t i = 0;
  for (; n - i >= 32; i += 32) {
    uint32_t differ = ~_mm256_movemask_epi8(_mm256_cmpeq_epi8(load(a + i), load(b + i)));
    if (differ) return i + _tzcnt_u32(differ);
  }
  return i + kernels_detail::sse2.common_prefix(a + i, b + i, n - i);
}

void match_masks(const char* window, size_t words, const char* s, size_t n, uint64_t* masks) {
  const __m256i a = load(window), b = load(window + 32);
  if (words == 1) {
    for (size_t j = 0; j < n; ++j) {
      const __m256i wanted = _mm256_set1_epi8(s[j]);
      masks[j] = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, wanted))) |
                 static_cast<uint64_t>(
                     static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, wanted))))
                     << 32;
    }
    return;
  }
  const __m256i c = load(window + 64), d = load(window + 96);
  for (size_t j = 0; j < n; ++j) {
    const __m256i wanted = _mm256_set1_epi8(s[j]);
    auto mask = [&](__m256i low, __m256i high) {
      return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted))) |
             static_cast<uint64_t>(
                 static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted))))
                 << 32;
    };
    masks[2 * j] = mask(a, b);
    masks[2 * j + 1] = mask(c, d);
  }
}

// Windows of 64 bytes for the integer scanners, 32 at a time.
struct Window {
  static uint64_t both(uint32_t low, uint32_t high) { return low | uint64_t{high} << 32; }
  static uint32_t equal(__m256i b, char c) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(b, _mm256_set1_epi8(c)));
  }
  static void classify(const char* p, Classes& c) {
    __m256i low = load(p), high = load(p + 32);
    c.space = both(space_mask(low), space_mask(high));
    c.digit = both(digit_mask(low), digit_mask(high));
    c.minus = both(equal(low, '-'), equal(high, '-'));
    c.plus = both(equal(low, '+'), equal(high, '+'));
  }
  static uint64_t line_feeds(const char* p) {
    return both(equal(load(p), '\n'), equal(load(p + 32), '\n'));
  }
};

int64_t sum_i32(const int32_t* v, size_t n, uint64_t& magnitudes) {
  __m256i sums = _mm256_setzero_si256(), sizes = _mm256_setzero_si256();
  size_t i = 0;
  for (; n - i >= 8; i += 8) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + i));
    sums = _mm256_add_epi64(sums, _mm256_cvtepi32_epi64(_mm256_castsi256_si128(x)));
    sums = _mm256_add_epi64(sums, _mm256_cvtepi32_epi64(_mm256_extracti128_si256(x, 1)));
    // |x| as an unsigned 32-bit value: 2^31 for the most negative.
    __m256i size = _mm256_abs_epi32(x);
    sizes = _mm256_add_epi64(sizes, _mm256_cvtepu32_epi64(_mm256_castsi256_si128(size)));
    sizes = _mm256_add_epi64(sizes, _mm256_cvtepu32_epi64(_mm256_extracti128_si256(size, 1)));
  }
  uint64_t rest_sizes;
  int64_t sum = kernels_detail::scalar.sum_i32(v + i, n - i, rest_sizes);
  alignas(32) uint64_t lanes[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sums);
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes + 4), sizes);
  magnitudes = rest_sizes + lanes[4] + lanes[5] + lanes[6] + lanes[7];
  return static_cast<int64_t>(static_cast<uint64_t>(sum) + lanes[0] + lanes[1] + lanes[2] +
                              lanes[3]);
}

size_t count_greater(const int32_t* v, size_t n, int32_t t) {
  const __m256i threshold = _mm256_set1_epi32(t);
  size_t count = 0;
  size_t i = 0;
  for (; n - i >= 8; i += 8) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + i));
    count +=
        _mm_popcnt_u32(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(x, threshold))));
  }
  return count + kernels_detail::scalar.count_greater(v + i, n - i, t);
}

}  // namespace

const Kernels kernels_detail::avx2 = {
    .name = "avx2",
    .skip_space = skip_space,
    .find_space = find_space,
    .take_words = kernels_detail::word_steps<skip_space, find_space>,
    .skip_ints = skip_ints<Window>,
    .skip_words = skip_words<Window>,
    .skip_lines = skip_lines<Window>,
    .skip_lists = skip_lists<Window>,
    .count_lines = count_lines,
    .find_byte = find_byte,
    .common_prefix = common_prefix,
    .match_masks = match_masks,
    .scan_i32 = scan_windows<Window, I32>,
    .scan_u64 = scan_windows<Window, U64>,
    .sum_i32 = sum_i32,
    .count_greater = count_greater,
    .decimal_lines = kernels_detail::portable_decimal_lines,
};

}  // namespace io

IO_TARGET_END

#endif
