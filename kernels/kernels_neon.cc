// The NEON kernel set, part of every arm64 processor: 16 bytes a vector,
// and the 64-bit masks of a window built from four of them.

#include "kernels/isa.h"

#if defined(IO_KERNELS_NEON)

#include <arm_neon.h>

#include <cstddef>
#include <cstdint>

#include "kernels/digits.h"
#include "kernels/kernels.h"
#include "kernels/kernels_vector.h"

namespace {

// Compare results are whole bytes, 0xFF or 0. NEON gathers no single bit
// of each byte into a word, as x86's movemask does; two ways stand in.
struct Neon {
  using Bytes = uint8x16_t;
  using Matches = uint8x16_t;
  using Mask = uint64_t;
  using Ints = int32x4_t;
  static constexpr unsigned kWidth = 16, kBitsPerByte = 4, kLanes = 4;
  static constexpr Mask kAll = ~Mask{0};
  static constexpr bool kMaskedLoads = false;
  static constexpr size_t kCountRoom = 255, kIntCountRoom = size_t{1} << 31;

  static Bytes load(const char* p) { return vld1q_u8(reinterpret_cast<const uint8_t*>(p)); }
  static Bytes splat(char c) { return vdupq_n_u8(static_cast<uint8_t>(c)); }
  static Matches equal(Bytes a, Bytes b) { return vceqq_u8(a, b); }
  static Matches space(Bytes b) {
    return vorrq_u8(vcltq_u8(vsubq_u8(b, splat(9)), splat(5)), equal(b, splat(' ')));
  }
  static Matches digit(Bytes b) { return vcltq_u8(vsubq_u8(b, splat('0')), splat(10)); }

  // For searches that stop at the first match: the results narrowed to
  // four bits a byte by one shift, 64 bits for 16 bytes, byte i at bits 4i
  // to 4i + 3. The first byte matched is the lowest bit set, divided by 4.
  static Mask mask(Matches m) {
    return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(m), 4)), 0);
  }
  static Mask differ(Bytes a, Bytes b) { return ~mask(equal(a, b)); }
  static unsigned first(Mask m) { return static_cast<unsigned>(__builtin_ctzll(m)) / 4; }

  // For the windows, a bit a byte: each result keeps one bit, that of its
  // place among eight bytes (1, 2, 4 ... 128), and adjacent bytes are
  // added three times over, eight bytes into one: byte k of the result is
  // the mask of input bytes 8k to 8k + 7. fold() takes the first two
  // additions for the four vectors of a window, leaving four bytes for
  // each; the last is taken for two windows at once where there are two,
  // each mask a lane of 64 bits.
  static uint8x16_t fold(const Matches (&m)[4]) {
    static constexpr uint8_t kPlaces[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                            1, 2, 4, 8, 16, 32, 64, 128};
    const uint8x16_t places = vld1q_u8(kPlaces);
    uint8x16_t low = vpaddq_u8(vandq_u8(m[0], places), vandq_u8(m[1], places));
    uint8x16_t high = vpaddq_u8(vandq_u8(m[2], places), vandq_u8(m[3], places));
    return vpaddq_u8(low, high);
  }
  static uint64_t bits(const Matches (&m)[4]) {
    uint8x16_t folded = fold(m);
    return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(folded, folded)), 0);
  }
  static void bits(const Matches (&a)[4], const Matches (&b)[4], uint64_t& mask_a,
                   uint64_t& mask_b) {
    uint64x2_t both = vreinterpretq_u64_u8(vpaddq_u8(fold(a), fold(b)));
    mask_a = vgetq_lane_u64(both, 0);
    mask_b = vgetq_lane_u64(both, 1);
  }

  static Bytes zero() { return vdupq_n_u8(0); }
  static Bytes count(Bytes counts, Matches m) { return vsubq_u8(counts, m); }
  static size_t sum(Bytes counts) { return vaddlvq_u8(counts); }

  static Ints load(const int32_t* v) { return vld1q_s32(v); }
  static Ints splat_ints(int32_t t) { return vdupq_n_s32(t); }
  static uint64x2_t zero_wide() { return vdupq_n_u64(0); }
  // Adjacent lanes added in 64 bits.
  static uint64x2_t add_signed(uint64x2_t w, Ints x) {
    return vreinterpretq_u64_s64(vpadalq_s32(vreinterpretq_s64_u64(w), x));
  }
  static uint64x2_t add_magnitudes(uint64x2_t w, Ints x) {
    // |x| as an unsigned 32-bit value: 2^31 for the most negative.
    return vpadalq_u32(w, vreinterpretq_u32_s32(vabsq_s32(x)));
  }
  static uint64_t total(uint64x2_t w) { return vaddvq_u64(w); }
  static uint32x4_t greater(Ints x, Ints t) { return vcgtq_s32(x, t); }
  static uint32x4_t zero_ints() { return vdupq_n_u32(0); }
  static uint32x4_t count_ints(uint32x4_t counts, uint32x4_t m) { return vsubq_u32(counts, m); }
  static size_t total_ints(uint32x4_t counts) { return vaddvq_u32(counts); }
};

}  // namespace

constinit const io::Kernels io::kernels_detail::neon = vector_kernels<Neon>("neon");

#endif
