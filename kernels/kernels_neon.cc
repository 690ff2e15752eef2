// The NEON kernel set, part of every arm64 processor: 16 bytes classified
// per step, and the 64-bit masks of a window built from four such steps.

#include "kernels/isa.h"

#if defined(IO_KERNELS_NEON)

#include <arm_neon.h>

#include <cstddef>
#include <cstdint>

#include "kernels/digits.h"
#include "kernels/kernels.h"
#include "kernels/kernels_split.h"
#include "kernels/kernels_window.h"

namespace io {
namespace {

uint8x16_t load(const char* p) {
  return vld1q_u8(reinterpret_cast<const uint8_t*>(p));
}

uint8x16_t equal(uint8x16_t b, char c) {
  return vceqq_u8(b, vdupq_n_u8(static_cast<uint8_t>(c)));
}

// Compare results are whole bytes, 0xFF or 0. NEON gathers no single bit
// of each byte into a word, as x86's movemask does; two ways stand in.
//
// For searches that stop at the first match: the results narrowed to four
// bits a byte by one shift, 64 bits for 16 bytes, byte i at bits 4i to
// 4i + 3. The first byte matched is the lowest bit set, divided by 4.
uint64_t nibbles(uint8x16_t matches) {
  return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(matches), 4)), 0);
}

unsigned first(uint64_t nibbles) {
  return static_cast<unsigned>(__builtin_ctzll(nibbles)) / 4;
}

// For the windows, a bit a byte: each result keeps one bit, that of its
// place among eight bytes (1, 2, 4 ... 128), and adjacent bytes are added
// three times over, eight bytes into one: byte k of the result is the
// mask of input bytes 8k to 8k + 7. fold() takes the first two additions
// for the four vectors of a window, leaving four bytes for each; masks()
// takes the last for two windows at once, each mask a lane of 64 bits.
uint8x16_t fold(uint8x16_t m0, uint8x16_t m1, uint8x16_t m2, uint8x16_t m3) {
  static constexpr uint8_t kPlaces[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  const uint8x16_t places = vld1q_u8(kPlaces);
  uint8x16_t low = vpaddq_u8(vandq_u8(m0, places), vandq_u8(m1, places));
  uint8x16_t high = vpaddq_u8(vandq_u8(m2, places), vandq_u8(m3, places));
  return vpaddq_u8(low, high);
}

void masks(uint8x16_t a, uint8x16_t b, uint64_t& mask_a, uint64_t& mask_b) {
  uint64x2_t both = vreinterpretq_u64_u8(vpaddq_u8(a, b));
  mask_a = vgetq_lane_u64(both, 0);
  mask_b = vgetq_lane_u64(both, 1);
}

uint64_t mask(uint8x16_t a) {
  return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(a, a)), 0);
}

uint8x16_t space_bytes(uint8x16_t b) {
  uint8x16_t control = vcltq_u8(vsubq_u8(b, vdupq_n_u8(9)), vdupq_n_u8(5));
  return vorrq_u8(control, equal(b, ' '));
}

uint8x16_t digit_bytes(uint8x16_t b) {
  return vcltq_u8(vsubq_u8(b, vdupq_n_u8('0')), vdupq_n_u8(10));
}

const char* skip_space(const char* p, const char* end) {
  for (; end - p >= 16; p += 16) {
    uint64_t other = ~nibbles(space_bytes(load(p)));
    if (other) return p + first(other);
  }
  while (p != end && digits::is_space(*p)) ++p;
  return p;
}

const char* find_space(const char* p, const char* end) {
  for (; end - p >= 16; p += 16) {
    uint64_t space = nibbles(space_bytes(load(p)));
    if (space) return p + first(space);
  }
  while (p != end && !digits::is_space(*p)) ++p;
  return p;
}

size_t count_lines(const char* p, const char* end) {
  const uint8x16_t lf = vdupq_n_u8('\n');
  size_t lines = 0;
  while (end - p >= 64) {
    // Each byte of `counts` counts the line feeds at its place in the four
    // vectors of a step, up to 4 a step, for at most 63 steps (252); then
    // the bytes are summed.
    uint8x16_t counts = vdupq_n_u8(0);
    for (int step = 0; step < 63 && end - p >= 64; ++step, p += 64) {
      uint8x16_t low = vaddq_u8(vceqq_u8(load(p), lf), vceqq_u8(load(p + 16), lf));
      uint8x16_t high = vaddq_u8(vceqq_u8(load(p + 32), lf), vceqq_u8(load(p + 48), lf));
      counts = vsubq_u8(counts, vaddq_u8(low, high));
    }
    lines += vaddlvq_u8(counts);
  }
  for (; end - p >= 16; p += 16) lines += vaddvq_u8(vshrq_n_u8(vceqq_u8(load(p), lf), 7));
  for (; p != end; ++p) lines += *p == '\n';
  return lines;
}

const char* find_byte(const char* p, const char* end, char c) {
  const uint8x16_t wanted = vdupq_n_u8(static_cast<uint8_t>(c));
  if (end - p >= 16) {
    for (; end - p >= 16; p += 16) {
      uint64_t found = nibbles(vceqq_u8(load(p), wanted));
      if (found) return p + first(found);
    }
    if (p == end) return end;
    // The last bytes in a window that ends at the end, over bytes already
    // searched.
    unsigned done = 16 - static_cast<unsigned>(end - p);
    uint64_t found = nibbles(vceqq_u8(load(end - 16), wanted)) >> (4 * done);
    return found ? p + first(found) : end;
  }
  for (; p != end; ++p) {
    if (*p == c) return p;
  }
  return end;
}

size_t common_prefix(const char* a, const char* b, size_t n) {
  size_t i = 0;
  for (; n - i >= 16; i += 16) {
    uint64_t differ = ~nibbles(vceqq_u8(load(a + i), load(b + i)));
    if (differ) return i + first(differ);
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// 64 bytes, and where each equals c as fold() leaves them.
struct Quad {
  uint8x16_t v0, v1, v2, v3;
};

Quad load_quad(const char* p) {
  return {load(p), load(p + 16), load(p + 32), load(p + 48)};
}

uint8x16_t folded_matches(const Quad& q, char c) {
  const uint8x16_t wanted = vdupq_n_u8(static_cast<uint8_t>(c));
  return fold(vceqq_u8(q.v0, wanted), vceqq_u8(q.v1, wanted), vceqq_u8(q.v2, wanted),
              vceqq_u8(q.v3, wanted));
}

void match_masks(const char* window, size_t words, const char* s, size_t n, uint64_t* out) {
  const Quad first = load_quad(window);
  if (words == 2) {
    const Quad second = load_quad(window + 64);
    for (size_t j = 0; j < n; ++j) {
      masks(folded_matches(first, s[j]), folded_matches(second, s[j]), out[2 * j], out[2 * j + 1]);
    }
    return;
  }
  // One window: the masks of two bytes of s at a time.
  size_t j = 0;
  for (; n - j >= 2; j += 2) {
    masks(folded_matches(first, s[j]), folded_matches(first, s[j + 1]), out[j], out[j + 1]);
  }
  if (j < n) out[j] = mask(folded_matches(first, s[j]));
}

// The classes of 16 bytes, as compare results.
struct ByteClasses {
  uint8x16_t space, digit, minus, plus;
};

ByteClasses byte_classes(uint8x16_t b) {
  return {space_bytes(b), digit_bytes(b), equal(b, '-'), equal(b, '+')};
}

// Windows of 64 bytes for the integer scanners, 16 at a time.
struct Window {
  static void classify(const char* p, Classes& c) {
    ByteClasses a = byte_classes(load(p)), b = byte_classes(load(p + 16));
    ByteClasses x = byte_classes(load(p + 32)), y = byte_classes(load(p + 48));
    masks(fold(a.space, b.space, x.space, y.space), fold(a.digit, b.digit, x.digit, y.digit),
          c.space, c.digit);
    masks(fold(a.minus, b.minus, x.minus, y.minus), fold(a.plus, b.plus, x.plus, y.plus), c.minus,
          c.plus);
  }
  static uint64_t line_feeds(const char* p) { return mask(folded_matches(load_quad(p), '\n')); }
};

int64_t sum_i32(const int32_t* v, size_t n, uint64_t& magnitudes) {
  int64x2_t sums = vdupq_n_s64(0);
  uint64x2_t sizes = vdupq_n_u64(0);
  size_t i = 0;
  for (; n - i >= 4; i += 4) {
    int32x4_t x = vld1q_s32(v + i);
    // Adjacent lanes added in 64 bits.
    sums = vpadalq_s32(sums, x);
    // |x| as an unsigned 32-bit value: 2^31 for the most negative.
    sizes = vpadalq_u32(sizes, vreinterpretq_u32_s32(vabsq_s32(x)));
  }
  uint64_t rest_sizes;
  int64_t sum = kernels_detail::scalar.sum_i32(v + i, n - i, rest_sizes);
  magnitudes = rest_sizes + vaddvq_u64(sizes);
  return static_cast<int64_t>(static_cast<uint64_t>(sum) + static_cast<uint64_t>(vaddvq_s64(sums)));
}

size_t count_greater(const int32_t* v, size_t n, int32_t t) {
  const int32x4_t threshold = vdupq_n_s32(t);
  size_t count = 0;
  size_t i = 0;
  while (n - i >= 4) {
    // Lanes count up to 2^30 steps at a time: they never wrap.
    uint32x4_t counts = vdupq_n_u32(0);
    for (size_t steps = 0; steps < (size_t{1} << 30) && n - i >= 4; ++steps, i += 4) {
      counts = vsubq_u32(counts, vcgtq_s32(vld1q_s32(v + i), threshold));
    }
    count += vaddlvq_u32(counts);
  }
  return count + kernels_detail::scalar.count_greater(v + i, n - i, t);
}

}  // namespace

const Kernels kernels_detail::neon = {
    .name = "neon",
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
