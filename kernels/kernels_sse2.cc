// The SSE2 kernel set, the baseline of every x86-64 processor: 16 bytes
// classified per step.

#if defined(__x86_64__)

#include <emmintrin.h>

#include "kernels/digits.h"
#include "kernels/kernels.h"
#include "kernels/kernels_split.h"
#include "kernels/kernels_window.h"

namespace io {
namespace {

__m128i load(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Bytes below `limit`, with bytes read as unsigned: min(x, limit - 1) == x.
__m128i below(__m128i x, char limit) {
  return _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(static_cast<char>(limit - 1))), x);
}

unsigned space_mask(__m128i b) {
  __m128i control = below(_mm_sub_epi8(b, _mm_set1_epi8(9)), 5);
  return _mm_movemask_epi8(_mm_or_si128(control, _mm_cmpeq_epi8(b, _mm_set1_epi8(' '))));
}

unsigned digit_mask(__m128i b) {
  return _mm_movemask_epi8(below(_mm_sub_epi8(b, _mm_set1_epi8('0')), 10));
}

const char* skip_space(const char* p, const char* end) {
  for (; end - p >= 16; p += 16) {
    unsigned other = ~space_mask(load(p)) & 0xFFFF;
    if (other) return p + __builtin_ctz(other);
  }
  while (p != end && digits::is_space(*p)) ++p;
  return p;
}

const char* find_space(const char* p, const char* end) {
  for (; end - p >= 16; p += 16) {
    unsigned space = space_mask(load(p));
    if (space) return p + __builtin_ctz(space);
  }
  while (p != end && !digits::is_space(*p)) ++p;
  return p;
}

size_t count_lines(const char* p, const char* end) {
  const __m128i lf = _mm_set1_epi8('\n');
  size_t lines = 0;
  while (end - p >= 16) {
    // Each byte of `counts` counts the line feeds at its place, for at most
    // 255 steps; then the bytes are summed.
    __m128i counts = _mm_setzero_si128();
    for (int step = 0; step < 255 && end - p >= 16; ++step, p += 16) {
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(load(p), lf));
    }
    __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    lines += _mm_cvtsi128_si64(sums) + _mm_extract_epi16(sums, 4);
  }
  for (; p != end; ++p) lines += *p == '\n';
  return lines;
}

const char* find_byte(const char* p, const char* end, char c) {
  const __m128i wanted = _mm_set1_epi8(c);
  if (end - p >= 16) {
    for (; end - p >= 16; p += 16) {
      unsigned found = _mm_movemask_epi8(_mm_cmpeq_epi8(load(p), wanted));
      if (found) return p + __builtin_ctz(found);
    }
    if (p == end) return end;
    // The last bytes in a window that ends at the end, over bytes already
    // searched.
    unsigned done = 16 - static_cast<unsigned>(end - p);
    unsigned found = _mm_movemask_epi8(_mm_cmpeq_epi8(load(end - 16), wanted)) >> done;
    return found ? p + __builtin_ctz(found) : end;
  }
  for (; p != end; ++p) {
    if (*p == c) return p;
  }
  return end;
}

size_t common_prefix(const char* a, const char* b, size_t n) {
  size_t i = 0;
  for (; n - i >= 16; i += 16) {
    unsigned differ = ~_mm_movemask_epi8(_mm_cmpeq_epi8(load(a + i), load(b + i))) & 0xFFFF;
    if (differ) return i + __builtin_ctz(differ);
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

void match_masks(const char* window, size_t words, const char* s, size_t n, uint64_t* masks) {
  __m128i bytes[8];
  for (size_t v = 0; v < 4 * words; ++v) bytes[v] = load(window + 16 * v);
  for (size_t j = 0; j < n; ++j) {
    const __m128i wanted = _mm_set1_epi8(s[j]);
    for (size_t w = 0; w < words; ++w) {
      uint64_t mask = 0;
      for (unsigned v = 0; v < 4; ++v) {
        mask |= static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[4 * w + v], wanted)))
                << (16 * v);
      }
      masks[words * j + w] = mask;
    }
  }
}

// Windows of 64 bytes for the integer scanners, 16 at a time.
struct Window {
  static void classify(const char* p, Classes& c) {
    c = {};
    for (unsigned i = 0; i < 4; ++i) {
      __m128i b = load(p + 16 * i);
      c.space |= uint64_t{space_mask(b)} << (16 * i);
      c.digit |= uint64_t{digit_mask(b)} << (16 * i);
      c.minus |= uint64_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('-')))) << (16 * i);
      c.plus |= uint64_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('+')))) << (16 * i);
    }
  }
  static uint64_t line_feeds(const char* p) {
    uint64_t lf = 0;
    for (unsigned i = 0; i < 4; ++i) {
      lf |= uint64_t(_mm_movemask_epi8(_mm_cmpeq_epi8(load(p + 16 * i), _mm_set1_epi8('\n'))))
            << (16 * i);
    }
    return lf;
  }
};

int64_t sum_i32(const int32_t* v, size_t n, uint64_t& magnitudes) {
  __m128i sums = _mm_setzero_si128(), sizes = _mm_setzero_si128();
  size_t i = 0;
  for (; n - i >= 4; i += 4) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
    __m128i sign = _mm_srai_epi32(x, 31);
    sums = _mm_add_epi64(sums,
                         _mm_add_epi64(_mm_unpacklo_epi32(x, sign), _mm_unpackhi_epi32(x, sign)));
    // |x| as an unsigned 32-bit value: 2^31 for the most negative.
    __m128i size = _mm_sub_epi32(_mm_xor_si128(x, sign), sign);
    sizes = _mm_add_epi64(sizes, _mm_add_epi64(_mm_unpacklo_epi32(size, _mm_setzero_si128()),
                                               _mm_unpackhi_epi32(size, _mm_setzero_si128())));
  }
  uint64_t rest_sizes;
  int64_t sum = kernels_detail::scalar.sum_i32(v + i, n - i, rest_sizes);
  alignas(16) uint64_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sums);
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 2), sizes);
  magnitudes = rest_sizes + lanes[2] + lanes[3];
  return static_cast<int64_t>(static_cast<uint64_t>(sum) + lanes[0] + lanes[1]);
}

size_t count_greater(const int32_t* v, size_t n, int32_t t) {
  const __m128i threshold = _mm_set1_epi32(t);
  size_t count = 0;
  size_t i = 0;
  while (n - i >= 4) {
    // Lanes count up to 2^30 steps at a time: they never wrap.
    __m128i counts = _mm_setzero_si128();
    for (size_t steps = 0; steps < (size_t{1} << 30) && n - i >= 4; ++steps, i += 4) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
      counts = _mm_sub_epi32(counts, _mm_cmpgt_epi32(x, threshold));
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
    count += size_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
  }
  return count + kernels_detail::scalar.count_greater(v + i, n - i, t);
}

}  // namespace

const Kernels kernels_detail::sse2 = {
    .name = "sse2",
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

#endif
