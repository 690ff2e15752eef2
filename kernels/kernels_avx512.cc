// The AVX-512 kernel set: 64 bytes classified per step into mask
// registers, and the digits of many integers converted at once in vector
// lanes.

#if defined(__x86_64__)

#include <array>
#include <cstddef>
#include <cstdint>

#include "kernels/digits.h"
#include "kernels/isa.h"
#include "kernels/kernels.h"
#include "kernels/simd.h"

// Everything defined from here on may use the instructions of
// IO_TARGET_AVX512; it is only called once start-up has found them all.
IO_TARGET_BEGIN(IO_TARGET_AVX512)

#include "kernels/kernels_vector.h"

namespace {

using Zmm = __m512i;

// Byte i of lane_numbers<width> is i / width, the lane it is in; byte i
// of lane_offsets<width> is i % width - width, its place counted back from
// the lane's end.
template <unsigned width, bool numbers>
constexpr std::array<int8_t, 64> lane_bytes() {
  std::array<int8_t, 64> bytes{};
  for (unsigned i = 0; i < 64; ++i) {
    bytes[i] = static_cast<int8_t>(numbers ? i / width
                                           : static_cast<int>(i % width) - static_cast<int>(width));
  }
  return bytes;
}
template <unsigned width>
alignas(64) constexpr std::array<int8_t, 64> lane_numbers = lane_bytes<width, true>();
template <unsigned width>
alignas(64) constexpr std::array<int8_t, 64> lane_offsets = lane_bytes<width, false>();
alignas(64) constexpr std::array<int8_t, 64> kIota = lane_bytes<1, true>();

// A vector is 64 bytes; comparisons give a bit a byte in a mask register,
// and a load takes only the bytes that are there, the rest read as zero
// and never touched in memory.
struct Avx512 {
  using Bytes = Zmm;
  using Matches = __mmask64;
  using Mask = uint64_t;
  using Ints = Zmm;
  static constexpr unsigned kWidth = 64, kBitsPerByte = 1, kLanes = 16;
  static constexpr Mask kAll = ~Mask{0};
  static constexpr bool kMaskedLoads = true;
  static constexpr size_t kCountRoom = SIZE_MAX, kIntCountRoom = SIZE_MAX;

  // Every processor with these vectors deposits bits in a few cycles.
  static unsigned nth_bit(uint64_t m, unsigned k) {
    return static_cast<unsigned>(__builtin_ctzll(_pdep_u64(uint64_t{1} << k, m)));
  }

  // The first n bytes, for n up to 64 (and up to 16 lanes).
  static Mask part(size_t n) {
    return n >= 64 ? ~uint64_t{0} : _bzhi_u64(~uint64_t{0}, static_cast<unsigned>(n));
  }
  static __mmask16 int_part(size_t n) { return static_cast<__mmask16>(part(n)); }

  static Bytes load(const char* p) { return _mm512_loadu_si512(p); }
  static Bytes load(const char* p, size_t n) { return _mm512_maskz_loadu_epi8(part(n), p); }
  static Bytes splat(char c) { return _mm512_set1_epi8(c); }
  static Matches equal(Bytes a, Bytes b) { return _mm512_cmpeq_epi8_mask(a, b); }
  static Matches space(Bytes b) {
    return _mm512_cmplt_epu8_mask(_mm512_sub_epi8(b, splat(9)), splat(5)) |
           _mm512_cmpeq_epi8_mask(b, splat(' '));
  }
  static Matches digit(Bytes b) {
    return _mm512_cmplt_epu8_mask(_mm512_sub_epi8(b, splat('0')), splat(10));
  }
  static Mask mask(Matches m) { return m; }
  static Mask differ(Bytes a, Bytes b) { return _mm512_cmpneq_epi8_mask(a, b); }
  static unsigned first(Mask m) { return static_cast<unsigned>(_tzcnt_u64(m)); }

  // Counters of matches are the number of bits set in their masks.
  static uint64_t zero() { return 0; }
  static uint64_t count(uint64_t counts, Matches m) {
    return counts + static_cast<uint64_t>(_mm_popcnt_u64(m));
  }
  static size_t sum(uint64_t counts) { return counts; }

  // The places of words, packed in order with vpcompressb and widened.
  static size_t positions(uint64_t m, uint32_t offset, uint32_t* to) {
    if (!m) return 0;
    const Zmm packed = _mm512_maskz_compress_epi8(m, _mm512_load_si512(kIota.data()));
    const Zmm base = _mm512_set1_epi32(static_cast<int>(offset));
    _mm512_storeu_si512(
        to, _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_castsi512_si128(packed)), base));
    auto n = static_cast<size_t>(_mm_popcnt_u64(m));
    if (n > 16) {
      _mm512_storeu_si512(
          to + 16,
          _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(packed, 1)), base));
    }
    return n;
  }

  static Ints load(const int32_t* v) { return _mm512_loadu_si512(v); }
  static Ints load(const int32_t* v, size_t n) { return _mm512_maskz_loadu_epi32(int_part(n), v); }
  static Ints splat_ints(int32_t t) { return _mm512_set1_epi32(t); }
  static Zmm zero_wide() { return _mm512_setzero_si512(); }
  static Zmm add_signed(Zmm w, Ints x) {
    w = _mm512_add_epi64(w, _mm512_cvtepi32_epi64(_mm512_castsi512_si256(x)));
    return _mm512_add_epi64(w, _mm512_cvtepi32_epi64(_mm512_extracti64x4_epi64(x, 1)));
  }
  static Zmm add_magnitudes(Zmm w, Ints x) {
    // |x| as an unsigned 32-bit value: 2^31 for the most negative.
    Zmm size = _mm512_abs_epi32(x);
    w = _mm512_add_epi64(w, _mm512_cvtepu32_epi64(_mm512_castsi512_si256(size)));
    return _mm512_add_epi64(w, _mm512_cvtepu32_epi64(_mm512_extracti64x4_epi64(size, 1)));
  }
  static uint64_t total(Zmm w) { return static_cast<uint64_t>(_mm512_reduce_add_epi64(w)); }
  static __mmask16 greater(Ints x, Ints t) { return _mm512_cmpgt_epi32_mask(x, t); }
  static size_t zero_ints() { return 0; }
  static size_t count_ints(size_t counts, __mmask16 m) {
    return counts + static_cast<size_t>(_mm_popcnt_u32(m));
  }
  static size_t total_ints(size_t counts) { return counts; }
};

// ---- Integers ----
//
// The windows and their rules are those of kernels_window.h. Where the
// other sets then convert the runs one by one, here every run taken in a
// window is converted at once: the start and the end of each run are
// packed in order into bytes (vpcompressb), each run's digits are gathered
// into a lane of its own, right-aligned and with the bytes before the run
// zeroed (vpermi2b, from the window and the 64 bytes after it), and the
// lanes are converted with multiply-adds of digit pairs, then of pairs of
// pairs. The lanes are 4 bytes wide where every run of the window fits,
// else 8; a longer run takes a lane of 8 for its last eight digits and one
// for each eight before them.
//
// Where the window after the one scanned is there as well, the windows
// follow one another 64 bytes apart (windows(), below): each takes the
// runs that start in it, the last of which may end in the next one. Where
// it is not (the last 128 bytes of the block, and after a byte that is not
// whitespace, a digit or a sign), each window starts at the integer left
// for it, as in kernels_window.h.

// What a window's runs look like, for the conversion.
struct Runs {
  Zmm digits;         // the window's bytes less '0'
  Zmm next;           // those of the 64 bytes after it, where runs reach them
  Zmm starts, ends;   // byte positions, in order (ends up to 127)
  unsigned count;     // how many runs to convert
  uint64_t negative;  // bit i: run i has a minus before it
};

// The digits of the runs `first` to `first + 64 / width - 1`, each in its
// own lane, right-aligned, as values 0 to 9; `before` more bytes back from
// the ends (0 for the last digits, 8 for the eight before them).
template <unsigned width>
[[gnu::always_inline]] inline Zmm gather(const Runs& r, unsigned first, int before = 0) {
  const Zmm which = _mm512_add_epi8(_mm512_load_si512(lane_numbers<width>.data()),
                                    _mm512_set1_epi8(static_cast<char>(first)));
  const Zmm start = _mm512_permutexvar_epi8(which, r.starts);
  const Zmm at = _mm512_add_epi8(_mm512_add_epi8(_mm512_permutexvar_epi8(which, r.ends),
                                                 _mm512_load_si512(lane_offsets<width>.data())),
                                 _mm512_set1_epi8(static_cast<char>(-before)));
  // The positions are at most 127 and at least -32: signed bytes.
  return _mm512_maskz_permutex2var_epi8(_mm512_cmpge_epi8_mask(at, start), r.digits, at, r.next);
}

// Lanes of up to four digits to 32-bit values.
Zmm convert4(Zmm d) {
  // Pairs: 10 * first + second; then 100 * first pair + second pair.
  Zmm pairs = _mm512_maddubs_epi16(d, _mm512_set1_epi16(0x010A));
  return _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00010064));
}

// Lanes of up to eight digits to 64-bit values.
Zmm convert8(Zmm d) {
  Zmm quads = convert4(d);  // the first four digits in the low half
  return _mm512_add_epi64(_mm512_mul_epu32(quads, _mm512_set1_epi64(10000)),
                          _mm512_srli_epi64(quads, 32));
}

// The values of runs first to first + 7 of up to sixteen digits, in 64-bit
// lanes: the last eight digits and the eight before them, each gathered
// into lanes of eight bytes.
[[gnu::always_inline]] inline Zmm sixteen_digits(const Runs& r, unsigned first) {
  Zmm low = convert8(gather<8>(r, first));
  Zmm high = convert8(gather<8>(r, first, 8));
  return _mm512_add_epi64(_mm512_mul_epu32(high, _mm512_set1_epi64(100000000)), low);
}

// Integers as "%d" reads them. Converts the runs and stores them; returns
// how many were in range, a prefix of them.
struct Lanes32 {
  using Value = int32_t;
  static constexpr unsigned kDigits = 10;

  [[gnu::always_inline]] static unsigned convert(const Runs& r, unsigned widest, int32_t* out) {
    if (widest <= 4) {
      for (unsigned first = 0; first < r.count; first += 16) {
        Zmm values = convert4(gather<4>(r, first));
        __mmask16 negative = static_cast<__mmask16>(r.negative >> first);
        values = _mm512_mask_sub_epi32(values, negative, _mm512_setzero_si512(), values);
        _mm512_mask_storeu_epi32(out + first, static_cast<__mmask16>(Avx512::part(r.count - first)),
                                 values);
      }
      return r.count;
    }
    if (widest <= 8) {
      for (unsigned first = 0; first < r.count; first += 8) {
        __m256i values = _mm512_cvtepi64_epi32(convert8(gather<8>(r, first)));
        __mmask8 negative = static_cast<__mmask8>(r.negative >> first);
        values = _mm256_mask_sub_epi32(values, negative, _mm256_setzero_si256(), values);
        _mm256_mask_storeu_epi32(out + first, static_cast<__mmask8>(Avx512::part(r.count - first)),
                                 values);
      }
      return r.count;
    }
    // Nine or ten digits: the last eight and the ones before them, each in
    // lanes of eight bytes.
    for (unsigned first = 0; first < r.count; first += 8) {
      Zmm wide = sixteen_digits(r, first);
      __mmask8 negative = static_cast<__mmask8>(r.negative >> first);
      // The magnitude may reach 2^31 for a negative value, 2^31 - 1 else.
      Zmm limit = _mm512_mask_add_epi64(_mm512_set1_epi64(0x7fffffff), negative,
                                        _mm512_set1_epi64(0x7fffffff), _mm512_set1_epi64(1));
      unsigned here = r.count - first < 8 ? r.count - first : 8;
      uint32_t outside = _mm512_cmpgt_epu64_mask(wide, limit) & Avx512::part(here);
      if (outside) here = _tzcnt_u32(outside);
      __m256i values = _mm512_cvtepi64_epi32(
          _mm512_mask_sub_epi64(wide, negative, _mm512_setzero_si512(), wide));
      _mm256_mask_storeu_epi32(out + first, static_cast<__mmask8>(Avx512::part(here)), values);
      if (outside) return first + here;
    }
    return r.count;
  }
};

// The integers of barter and cubesum: up to 20 digits, modulo 2^64, a
// minus negating modulo 2^64.
struct Lanes64 {
  using Value = uint64_t;
  static constexpr unsigned kDigits = 20;

  static void store(uint64_t* out, unsigned n, Zmm values, __mmask8 negative) {
    values = _mm512_mask_sub_epi64(values, negative, _mm512_setzero_si512(), values);
    _mm512_mask_storeu_epi64(out, static_cast<__mmask8>(Avx512::part(n)), values);
  }

  [[gnu::always_inline]] static unsigned convert(const Runs& r, unsigned widest, uint64_t* out) {
    if (widest <= 4) {
      for (unsigned first = 0; first < r.count; first += 16) {
        Zmm values = convert4(gather<4>(r, first));
        store(out + first, r.count - first, _mm512_cvtepu32_epi64(_mm512_castsi512_si256(values)),
              static_cast<__mmask8>(r.negative >> first));
        if (r.count - first > 8) {
          store(out + first + 8, r.count - first - 8,
                _mm512_cvtepu32_epi64(_mm512_extracti64x4_epi64(values, 1)),
                static_cast<__mmask8>(r.negative >> (first + 8)));
        }
      }
      return r.count;
    }
    if (widest <= 8) {
      for (unsigned first = 0; first < r.count; first += 8) {
        Zmm values = convert8(gather<8>(r, first));
        store(out + first, r.count - first, values, static_cast<__mmask8>(r.negative >> first));
      }
      return r.count;
    }
    for (unsigned first = 0; first < r.count; first += 8) {
      Zmm values = sixteen_digits(r, first);
      if (widest > 16) {
        // The digits before the last sixteen, at most four: the value is
        // theirs times 10^16 plus the rest, which wraps modulo 2^64 as
        // reading a digit at a time does.
        Zmm top = convert8(gather<8>(r, first, 16));
        values =
            _mm512_add_epi64(_mm512_mullo_epi64(top, _mm512_set1_epi64(10000000000000000)), values);
      }
      store(out + first, r.count - first, values, static_cast<__mmask8>(r.negative >> first));
    }
    return r.count;
  }
};

// Converts the first r.count runs (their starts and ends set) into out:
// how many were taken, fewer where a run has too many digits or, for
// "%d", is out of range, which the scan leaves with all after it.
template <class Kind>
[[gnu::always_inline]] inline unsigned convert(Runs& r, typename Kind::Value* out) {
  const Zmm lengths = _mm512_sub_epi8(r.ends, r.starts);
  uint64_t counted = Avx512::part(r.count);
  uint64_t too_long = _mm512_cmpgt_epu8_mask(lengths, _mm512_set1_epi8(Kind::kDigits)) & counted;
  if (too_long) {
    r.count = static_cast<unsigned>(_tzcnt_u64(too_long));
    counted = Avx512::part(r.count);
  }
  if (r.count == 0) return 0;
  unsigned widest = 4;
  if (_mm512_cmpgt_epu8_mask(lengths, _mm512_set1_epi8(4)) & counted) widest = 8;
  if (_mm512_cmpgt_epu8_mask(lengths, _mm512_set1_epi8(8)) & counted) widest = 16;
  if (_mm512_cmpgt_epu8_mask(lengths, _mm512_set1_epi8(16)) & counted) widest = 20;
  return Kind::convert(r, widest, out);
}

// The classes of 64 bytes, and the bytes less '0'.
struct Window64 {
  Zmm digits;
  Classes c;
  explicit Window64(const char* at) {
    const Zmm bytes = Avx512::load(at);
    digits = _mm512_sub_epi8(bytes, _mm512_set1_epi8('0'));
    c.space = Avx512::space(bytes);
    c.digit = _mm512_cmplt_epu8_mask(digits, _mm512_set1_epi8(10));
    c.minus = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('-'));
    c.plus = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('+'));
  }
};

// Where the scan stands: the next integer goes to out[n], and the last one
// taken ends right before `taken`.
template <class Kind>
struct Progress {
  typename Kind::Value* out;
  size_t n;
  size_t max;
  const char* taken;
};

// The windows 64 bytes apart, from `at` on, while the window after each is
// there and nothing in them stops a scan: the runs of a window are those
// that start in it, the last perhaps ending in the next one, whose
// classes then serve the window after. No window waits for the one
// before to find where it starts. Returns true when the scan is over
// (max reached, or a run taken no further), false where the windows of
// kernels_window.h are to go on from s.taken.
template <class Kind>
bool windows(const char* at, const char* end, Progress<Kind>& s) {
  if (end - at < 128) return false;
  const Zmm iota = _mm512_load_si512(kIota.data());
  Window64 w(at);
  uint64_t digit_before = 0, minus_before = 0;  // of the byte before the window
  for (;;) {
    const Window64 next(at + 64);
    const Classes& c = w.c;
    uint64_t sign = c.minus | c.plus;
    // A byte no integer can be made of, or a sign not directly followed by
    // a digit: left for the windows that look at each byte's place.
    if ((~(c.space | c.digit | sign) | (sign & ~(c.digit >> 1 | next.c.digit << 63))) != 0) {
      return false;
    }
    uint64_t starts = c.digit & ~(c.digit << 1 | digit_before);
    // The byte after each run; a run from the window before ends first.
    uint64_t stops = ~c.digit & (c.digit << 1 | digit_before);
    stops &= stops - digit_before;
    unsigned runs = static_cast<unsigned>(_mm_popcnt_u64(starts));
    unsigned ended = static_cast<unsigned>(_mm_popcnt_u64(stops));
    if (runs > 0) {
      Runs r;
      r.digits = w.digits;
      r.next = next.digits;
      r.starts = _mm512_maskz_compress_epi8(starts, iota);
      r.ends = _mm512_maskz_compress_epi8(stops, iota);
      // The last run may go on into the next window (to 128 where it fills
      // it: too long in any case).
      unsigned last_end = 64 + static_cast<unsigned>(_tzcnt_u64(~next.c.digit));
      if (runs > ended) {
        r.ends = _mm512_mask_set1_epi8(r.ends, __mmask64{1} << ended, static_cast<char>(last_end));
      }
      r.count = static_cast<unsigned>(runs < s.max - s.n ? runs : s.max - s.n);
      r.negative = _pext_u64(starts & (c.minus << 1 | minus_before), starts);
      unsigned got = convert<Kind>(r, s.out + s.n);
      if (got > 0) {
        s.n += got;
        s.taken =
            at + (got > ended ? last_end : _tzcnt_u64(_pdep_u64(uint64_t{1} << (got - 1), stops)));
      }
      if (got < runs || s.n == s.max) return true;
    }
    digit_before = c.digit >> 63;
    minus_before = c.minus >> 63;
    at += 64;
    if (end - at < 128) return false;
    w = next;
  }
}

template <class Kind>
size_t scan(const char*& p, const char* end, typename Kind::Value* out, size_t max) {
  Progress<Kind> s{out, 0, max, p};
  if (max == 0 || windows(p, end, s)) {
    p = s.taken;
    return s.n;
  }
  const Zmm iota = _mm512_load_si512(kIota.data());
  const char* at = s.taken;  // where the window starts: there, or whitespace after it, or a sign
  size_t& n = s.n;
  while (n < max && at < end) {
    const Window64 window(at);
    Runs r;
    r.digits = window.digits;
    r.next = _mm512_setzero_si512();  // no run here reaches past the window
    Plan w = plan(window.c, static_cast<size_t>(end - at));
    // The runs taken here that end here: all, or all but the last one,
    // which then goes on past the bytes known.
    unsigned runs = static_cast<unsigned>(_mm_popcnt_u64(w.take));
    unsigned ended = static_cast<unsigned>(_mm_popcnt_u64(w.stops));
    r.count = runs < ended ? runs : ended;
    bool last = false;  // whether the scan ends in this window
    if (r.count > max - n) {
      r.count = static_cast<unsigned>(max - n);
      last = true;
    }
    if (r.count > 0) {
      r.starts = _mm512_maskz_compress_epi8(w.take, iota);
      r.ends = _mm512_maskz_compress_epi8(w.stops, iota);
      r.negative = _pext_u64(w.negative, w.take);
      unsigned want = r.count;
      unsigned got = convert<Kind>(r, out + n);
      if (got > 0) {
        n += got;
        s.taken = at + _tzcnt_u64(_pdep_u64(uint64_t{1} << (got - 1), w.stops));
      }
      if (got < want) break;
    }
    if (last) break;
    if (runs > ended) {
      // The last run goes on past the bytes known: in the next window,
      // from the integer's start, unless the integer is already where the
      // window starts or the bytes end here.
      unsigned start = 63 - static_cast<unsigned>(__builtin_clzll(w.take));
      unsigned resume = start - static_cast<unsigned>(w.signed_runs >> start & 1);
      if (resume == 0 || !w.full) break;
      at += resume;
      continue;
    }
    // Every run here taken: on to the next window, unless a bad byte or the
    // end of the bytes ends the scan.
    if (w.bad_at < w.limit || !w.full) break;
    at += w.limit;
  }
  p = s.taken;
  return n;
}

// ---- Decimal digits ----
//
// Eight values at a time (eight_lines), each in a 64-bit lane: cut by
// 10^8 twice, into its leading digits (below 10^16 ... 2^64: at most 1844)
// and two halves of eight digits; each part becomes its digits in the
// bytes of its lane, the halves and the leading digits of two values are
// put together in a vector as two lines of twenty digits and a line feed,
// and their leading zeros are dropped as the vector is packed
// (vpcompressb). The values left over, fewer than eight, go one at a time
// (line).
//
// One at a time, the eight digits of a half come out in the eight lanes of
// one vector with the 52-bit multiplies of IFMA: for x below 10^8 and c =
// ceil(2^52 / 10^k), the low 52 bits of x * c are the fraction of x / 10^k
// in fixed point (too small by under x / 2^52, which never reaches a
// digit's worth), and the high bits of ten times that fraction are the
// digit of 10^(k-1). The leading digit of the half takes the high bits of
// x * c directly: floor(x / 10^7).

// The digits of 0 to 1844 as four bytes (values 0 to 9, not yet ASCII).
constexpr std::array<uint32_t, 1845> leading_digits() {
  std::array<uint32_t, 1845> table{};
  for (uint32_t v = 0; v < table.size(); ++v) {
    table[v] = v / 1000 | (v / 100 % 10) << 8 | (v / 10 % 10) << 16 | (v % 10) << 24;
  }
  return table;
}
constexpr std::array<uint32_t, 1845> kLeadingDigits = leading_digits();

// ceil(2^52 / 10^(8 - lane)), and 10^7 again for lane 0.
alignas(64) constexpr uint64_t kFractions[8] = {450359963,      450359963,      4503599628,
                                                45035996274,    450359962738,   4503599627371,
                                                45035996273705, 450359962737050};

// The eight digits of each x below 10^8, one in the low byte of each lane,
// the first digit in lane 0.
Zmm eight_digits(uint64_t x) {
  const Zmm fractions = _mm512_load_si512(kFractions);
  const Zmm v = _mm512_set1_epi64(static_cast<int64_t>(x));
  const Zmm first = _mm512_maskz_madd52hi_epu64(1, _mm512_setzero_si512(), v, fractions);
  const Zmm low = _mm512_madd52lo_epu64(_mm512_setzero_si512(), v, fractions);
  return _mm512_mask_madd52hi_epu64(first, 0xFE, low, _mm512_set1_epi64(10));
}

// Bytes 4 to 19 of the twenty digits: the low bytes of the lanes of two
// vectors of eight digits; 0 to 3 are left for the leading digits.
alignas(64) constexpr std::array<int8_t, 64> kHalves = [] {
  std::array<int8_t, 64> bytes{};
  for (int i = 0; i < 16; ++i) bytes[4 + i] = static_cast<int8_t>(8 * i);  // 0 .. 56, 64 .. 120
  return bytes;
}();

// The line of one value at `to`; returns its end. Writes 32 bytes.
char* line(char* to, uint64_t v, bool as_signed) {
  bool negative = as_signed && static_cast<int64_t>(v) < 0;
  *to = '-';
  to += negative;
  if (negative) v = 0 - v;  // the magnitude, 2^63 included
  uint64_t leading = v / 10000000000000000;
  uint64_t rest = v % 10000000000000000;
  Zmm digits =
      _mm512_permutex2var_epi8(eight_digits(rest / 100000000), _mm512_load_si512(kHalves.data()),
                               eight_digits(rest % 100000000));
  digits = _mm512_mask_set1_epi32(digits, 1, static_cast<int>(kLeadingDigits[leading]));
  // Leading zeros dropped: the first digit that is not 0, or the last.
  unsigned zeros = _tzcnt_u32(_mm512_cmpneq_epi8_mask(digits, _mm512_setzero_si512()) | 1u << 19);
  Zmm text = _mm512_add_epi8(
      _mm512_permutexvar_epi8(_mm512_add_epi8(_mm512_load_si512(kIota.data()),
                                              _mm512_set1_epi8(static_cast<char>(zeros))),
                              digits),
      _mm512_set1_epi8('0'));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm512_castsi512_si256(text));
  to += 20 - zeros;
  *to++ = '\n';
  return to;
}

// Each lane's value v, any 64 bits, cut as v = 10^8 q + r. The quotient
// in double precision is within 10^-4 of v / 10^8 (below 2^38: three
// roundings, each within 2^-53 of the value), so truncated it is the
// whole quotient or one away from it, which the remainder tells.
void cut(Zmm v, Zmm& q, Zmm& r) {
  const Zmm e8 = _mm512_set1_epi64(100000000);
  const Zmm one = _mm512_set1_epi64(1);
  const __m512d x = _mm512_mul_pd(_mm512_cvtepu64_pd(v), _mm512_set1_pd(1e-8));
  q = _mm512_cvttpd_epu64(x);
  r = _mm512_sub_epi64(v, _mm512_mullo_epi64(q, e8));
  // Too large a quotient leaves a remainder below 0, too small one of 10^8
  // or more.
  const __mmask8 over = _mm512_cmplt_epi64_mask(r, _mm512_setzero_si512());
  const __mmask8 under = _mm512_cmpge_epi64_mask(r, e8);
  q = _mm512_mask_sub_epi64(q, over, q, one);
  r = _mm512_mask_add_epi64(r, over, r, e8);
  q = _mm512_mask_add_epi64(q, under, q, one);
  r = _mm512_mask_sub_epi64(r, under, r, e8);
}

// The decimal digits of each lane's x below 10^4, in the low 32 bits (its
// high 32 bits 0): four digits, 0 to 9, in the lane's first bytes, the
// first digit lowest; the eight of each x below 10^8 with `high`, the
// first four from x / 10^4 in the low 32 bits and the other four above.
//
// Each quotient q is a multiply and a shift, exact for the values the
// lanes hold: x * 109951163 >> 40 is x / 10^4 for x < 10^8, x * 10486 >> 20
// is x / 100 for x < 10^4, x * 103 >> 10 is x / 10 for x < 100. The
// quotient and the remainder then take the lower and the upper half of
// the lane as x * 2^h + q * (1 - d * 2^h): q + (x - d q) 2^h, modulo the
// lane's width.
Zmm lane_digits(Zmm x, bool high) {
  if (high) {
    const Zmm q = _mm512_srli_epi64(_mm512_mul_epu32(x, _mm512_set1_epi64(109951163)), 40);
    x = _mm512_sub_epi64(_mm512_add_epi64(_mm512_slli_epi64(x, 32), q),
                         _mm512_slli_epi64(_mm512_mul_epu32(q, _mm512_set1_epi64(10000)), 32));
  }
  // Pairs of digits in 16-bit lanes, then digits in bytes.
  const Zmm hundreds = _mm512_srli_epi32(_mm512_mullo_epi32(x, _mm512_set1_epi32(10486)), 20);
  x = _mm512_add_epi32(_mm512_slli_epi32(x, 16),
                       _mm512_mullo_epi32(hundreds, _mm512_set1_epi32(1 - (100 << 16))));
  const Zmm tens = _mm512_srli_epi16(_mm512_mullo_epi16(x, _mm512_set1_epi16(103)), 10);
  return _mm512_add_epi16(_mm512_slli_epi16(x, 8),
                          _mm512_mullo_epi16(tens, _mm512_set1_epi16(1 - (10 << 8))));
}

// Where the bytes of two lines come from, the lines of lanes 0 and 1 in
// the two halves of a vector: bytes 0 to 3 of a half are the leading
// digits and 20 the line feed, from the vector of the leading digits
// (bytes 0 to 4 of the lane); 4 to 11 are the high half's digits (bytes 0
// to 63: the vector of the high halves) and 12 to 19 the low half's (64
// to 127: that of the low halves). Lanes 2j and 2j + 1 take the bytes 16j
// further on.
alignas(64) constexpr std::array<int8_t, 64> kLineBytes = [] {
  std::array<int8_t, 64> bytes{};
  for (int half = 0; half < 2; ++half) {
    for (int b = 0; b < 32; ++b) {
      int lane = 8 * half;
      bytes[32 * half + b] = static_cast<int8_t>(b < 4    ? lane + b
                                                 : b < 12 ? lane + b - 4
                                                 : b < 20 ? 64 + lane + b - 12
                                                          : lane + 4);
    }
  }
  return bytes;
}();
// The bytes of the leading digits and the line feed in the lines.
constexpr uint64_t kLeadingBytes = 0x0010000F0010000F;
// '0' in bytes 0 to 18 of each line, where a zero may lead; the last digit
// and the line feed never match.
alignas(64) constexpr std::array<int8_t, 64> kLeadingZeros = [] {
  std::array<int8_t, 64> bytes{};
  for (int b = 0; b < 64; ++b) bytes[b] = static_cast<int8_t>(b % 32 < 19 ? '0' : -1);
  return bytes;
}();

// The lines of values[0 .. 8) at `to`; returns their end. Writes 64
// bytes from the start of each pair of lines.
template <bool as_signed>
char* eight_lines(char* to, const uint64_t* values) {
  Zmm v = _mm512_loadu_si512(values);
  __mmask8 negative = 0;
  if constexpr (as_signed) {
    negative = _mm512_cmplt_epi64_mask(v, _mm512_setzero_si512());
    v = _mm512_mask_sub_epi64(v, negative, _mm512_setzero_si512(), v);  // 2^63 included
  }
  Zmm high, low, leading, middle;
  cut(v, high, low);
  cut(high, leading, middle);
  // The digits as ASCII; a line feed after the leading digits.
  const Zmm ascii = _mm512_set1_epi8('0');
  const Zmm lead = _mm512_or_si512(lane_digits(leading, false), _mm512_set1_epi64(0x0A30303030));
  const Zmm first_half = _mm512_or_si512(lane_digits(middle, true), ascii);
  const Zmm second_half = _mm512_or_si512(lane_digits(low, true), ascii);
  const Zmm bytes = _mm512_load_si512(kLineBytes.data());
  const Zmm zeros = _mm512_load_si512(kLeadingZeros.data());
  for (unsigned j = 0; j < 4; ++j) {
    const Zmm from = _mm512_add_epi8(bytes, _mm512_set1_epi8(static_cast<char>(16 * j)));
    Zmm text = _mm512_permutex2var_epi8(first_half, from, second_half);
    text = _mm512_mask_permutexvar_epi8(text, kLeadingBytes, from, lead);
    // Bits 0 to 20 of each half: whether the byte is a digit other than a
    // leading zero, or the last digit, or the line feed. The lowest one
    // set in each half is the first byte kept.
    uint64_t kept = _mm512_mask_cmpneq_epi8_mask(0x001FFFFF001FFFFF, text, zeros);
    uint64_t below = (kept ^ (kept - 0x0000000100000001)) & ~kept;
    kept = 0x001FFFFF001FFFFF & ~below;
    if constexpr (as_signed) {
      // A minus in place of the last zero dropped.
      uint64_t halves = _pdep_u64(negative >> 2 * j, 0x0000000100000001) * 0x1FFFFF;
      uint64_t minus = kept >> 1 & ~kept & halves;
      text = _mm512_mask_set1_epi8(text, minus, '-');
      kept |= minus;
    }
    _mm512_storeu_si512(to, _mm512_maskz_compress_epi8(kept, text));
    to += _mm_popcnt_u64(kept);
  }
  return to;
}

template <bool as_signed>
char* lines(char* to, const uint64_t* values, size_t n) {
  size_t i = 0;
  for (; n - i >= 8; i += 8) to = eight_lines<as_signed>(to, values + i);
  for (; i < n; ++i) to = line(to, values[i], as_signed);
  return to;
}

char* decimal_lines(char* to, const uint64_t* values, size_t n, bool as_signed) {
  return as_signed ? lines<true>(to, values, n) : lines<false>(to, values, n);
}

// ---- Trades ----
//
// The trade totals of barter (trade.h), eight pairs to a vector. Where
// n >= k >= 2 the total is n + q with q = a / b, a = n - 1 and b = k - 1,
// both in [1, 2^63 - 2]; the quotient comes from doubles, corrected in
// 64-bit lanes to the exact one for every a and b, with no branch on their
// size.
//
// Every double operation below is within a factor 1 +- 2^-52 of its exact
// result, whatever the rounding mode, so x = double(a) * (1 / double(b))
// is a / b within a factor 1 +- e, e < 2^-49 (four roundings).
//
// 1. q1 = trunc(x). x <= 2^63 (b = 1: x = double(a) <= 2^63; b >= 2: 1 / b
//    <= 1/2), so the unsigned conversion is exact. r1 = a - q1 b: as q1 >=
//    0, r1 <= a < 2^63; as q1 <= x, r1 >= -a e > -2^14; as q1 > x - 1,
//    r1 < b + a e. So r1 is a signed 64-bit value, and the wrapping lanes
//    give it exactly.
// 2. c = trunc(double(r1) * (1 / double(b))), r2 = r1 - c b, q2 = q1 + c.
//    For r1 >= 0: 0 <= c <= (r1 / b)(1 + e), so r2 >= -r1 e > -(b + a e) e
//    > -b; c > (r1 / b)(1 - e) - 1, so r2 < b + r1 e < 2b; c = 0 leaves
//    r2 = r1 < 2^63 and c >= 1 makes r2 <= r1 - b < a e. For r1 < 0 (then
//    |r1| < 2^14, exact in a double): c <= 0, c >= (r1 / b)(1 + e), so
//    r2 <= |r1| e < 1, that is r2 <= 0; c < (r1 / b)(1 - e) + 1, so
//    r2 > -b - 1, that is r2 >= -b. So r2 lies in [-b, 2b) and below
//    2^63, a signed 64-bit value again, and |c| <= 2^14 + 1 converts
//    exactly as well.
// 3. a = q2 b + r2 with r2 in [-b, 2b): q is q2 - 1 where r2 < 0, q2 + 1
//    where r2 >= b, else q2.
//
// The lanes of the other pairs compute what they may (b = 0 or below
// gives infinities and NaNs, whose conversions are garbage) and take no
// part in the result.

alignas(64) constexpr int64_t kFirstOfPairs[8] = {0, 2, 4, 6, 8, 10, 12, 14};
alignas(64) constexpr int64_t kSecondOfPairs[8] = {1, 3, 5, 7, 9, 11, 13, 15};

// The totals of the m pairs at `pairs` (m from 1 to 8), stored at
// `totals`; returns the lanes whose pair is not ok.
__mmask8 eight_trades(const uint64_t* pairs, unsigned m, uint64_t* totals) {
  const uint64_t there = Avx512::part(2 * m);
  const Zmm low = _mm512_maskz_loadu_epi64(static_cast<__mmask8>(there), pairs);
  const Zmm high = _mm512_maskz_loadu_epi64(static_cast<__mmask8>(there >> 8), pairs + 8);
  const Zmm n = _mm512_permutex2var_epi64(low, _mm512_load_si512(kFirstOfPairs), high);
  const Zmm k = _mm512_permutex2var_epi64(low, _mm512_load_si512(kSecondOfPairs), high);
  const auto lanes = static_cast<__mmask8>(Avx512::part(m));
  const Zmm one = _mm512_set1_epi64(1);

  const __mmask8 below = _mm512_cmplt_epi64_mask(n, k);  // the total is n
  const __mmask8 endless = _mm512_mask_cmplt_epi64_mask(~below, k, _mm512_set1_epi64(2));

  const Zmm a = _mm512_sub_epi64(n, one);
  const Zmm b = _mm512_sub_epi64(k, one);
  const __m512d inverse = _mm512_div_pd(_mm512_set1_pd(1.0), _mm512_cvtepi64_pd(b));
  Zmm q = _mm512_cvttpd_epu64(_mm512_mul_pd(_mm512_cvtepi64_pd(a), inverse));
  Zmm r = _mm512_sub_epi64(a, _mm512_mullo_epi64(q, b));
  const Zmm c = _mm512_cvttpd_epi64(_mm512_mul_pd(_mm512_cvtepi64_pd(r), inverse));
  q = _mm512_add_epi64(q, c);
  r = _mm512_sub_epi64(r, _mm512_mullo_epi64(c, b));
  q = _mm512_mask_sub_epi64(q, _mm512_cmplt_epi64_mask(r, _mm512_setzero_si512()), q, one);
  q = _mm512_mask_add_epi64(q, _mm512_cmpge_epi64_mask(r, b), q, one);

  // n >= 2 and q >= 1: n + q overflows exactly where q > 2^63 - 1 - n.
  const __mmask8 overflow =
      _mm512_mask_cmpgt_epi64_mask(~below, q, _mm512_sub_epi64(_mm512_set1_epi64(INT64_MAX), n));
  _mm512_mask_storeu_epi64(totals, lanes, _mm512_mask_add_epi64(n, ~below, n, q));
  return (endless | overflow) & lanes;
}

size_t trade_totals(const uint64_t* pairs, size_t n, uint64_t* totals) {
  for (size_t i = 0; i < n; i += 8) {
    auto m = static_cast<unsigned>(n - i < 8 ? n - i : 8);
    if (__mmask8 wrong = eight_trades(pairs + 2 * i, m, totals + i)) {
      return i + _tzcnt_u32(wrong);
    }
  }
  return n;
}

// The kernels of the vector type, but for those that do more with the
// instructions of AVX-512.
constexpr io::Kernels avx512_kernels() {
  io::Kernels k = vector_kernels<Avx512>("avx512");
  k.scan_i32 = scan<Lanes32>;
  k.scan_u64 = scan<Lanes64>;
  k.decimal_lines = decimal_lines;
  k.trade_totals = trade_totals;
  return k;
}

}  // namespace

constinit const io::Kernels io::kernels_detail::avx512 = avx512_kernels();

IO_TARGET_END

#endif
