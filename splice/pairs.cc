#include "splice/pairs.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "kernels/isa.h"
#include "kernels/kernels.h"

namespace splice {
namespace {

__extension__ typedef unsigned __int128 Mask;

// Masks of where each byte of `wanted` occurs in the 128 bytes at p,
// limited to the first `limit`.
template <size_t n>
void masks(const char* p, size_t limit, const char (&wanted)[n], Mask (&out)[n - 1]) {
  uint64_t words[2 * (n - 1)];
  io::kernels().match_masks(p, 2, wanted, n - 1, words);
  Mask valid = limit >= 128 ? ~Mask{0} : (Mask{1} << limit) - 1;
  for (size_t i = 0; i + 1 < n; ++i) out[i] = (words[2 * i] | Mask{words[2 * i + 1]} << 64) & valid;
}
unsigned lowest(Mask m) {
  uint64_t low = static_cast<uint64_t>(m);
  return low ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<uint64_t>(m >> 64));
}
// The lowest bit of m above `after`, or 128 if none.
unsigned next(Mask m, unsigned after) {
  m = after >= 127 ? 0 : m >> (after + 1) << (after + 1);
  return m ? lowest(m) : 128;
}
// Copies n bytes 32 at a time: both sides have room for the overshoot.
char* copy(char* to, const char* from, size_t n) {
  for (size_t i = 0; i < n; i += 32) std::memcpy(to + i, from + i, 32);
  return to + n;
}

// One pair at a, or false.
bool take(const char*& a_at, const char* end, char*& out) {
  const char* a = a_at;
  Mask in_a[3];
  masks(a, end - a, "<>\n", in_a);
  if (!in_a[2]) return false;
  unsigned a_length = lowest(in_a[2]);
  unsigned at[4];
  at[0] = in_a[0] ? lowest(in_a[0]) : 128;
  at[1] = next(in_a[1], at[0]);
  at[2] = next(in_a[0], at[1]);
  at[3] = next(in_a[1], at[2]);
  if (at[3] >= a_length) return false;  // markers missing (or past the line)
  if (at[1] - at[0] - 1 > kMaxPiece || at[2] - at[1] - 1 > kMaxPiece ||
      at[3] - at[2] - 1 > kMaxPiece || a_length - at[3] - 1 > kMaxPiece) {
    return false;
  }
  const char* b = a + a_length + 1;
  if (b >= end) return false;
  Mask in_b[2];
  masks(b, end - b, ".\n", in_b);
  if (!in_b[1]) return false;
  unsigned b_length = lowest(in_b[1]);
  if (b_length > kMaxLineB) return false;
  Mask three = in_b[0] & in_b[0] >> 1 & in_b[0] >> 2;
  if (!three) return false;
  unsigned dots = lowest(three);
  if (dots >= b_length) return false;

  // s1 s2 s3 s4 s5, then B's start, s4 s3 s2 s5.
  struct Span {
    const char* from;
    size_t n;
  };
  const Span s1{a, at[0]}, s2{a + at[0] + 1, at[1] - at[0] - 1},
      s3{a + at[1] + 1, at[2] - at[1] - 1}, s4{a + at[2] + 1, at[3] - at[2] - 1},
      s5{a + at[3] + 1, a_length - at[3] - 1};
  char* p = out;
  for (Span piece : {s1, s2, s3, s4, s5}) p = copy(p, piece.from, piece.n);
  *p++ = '\n';
  for (Span piece : {Span{b, dots}, s4, s3, s2, s5}) p = copy(p, piece.from, piece.n);
  *p++ = '\n';
  out = p;
  a_at = b + b_length + 1;
  return true;
}

}  // namespace

size_t detail::take_pairs_portable(const char*& p, const char* end, char*& out, size_t max) {
  size_t n = 0;
  while (n < max && take(p, end, out)) ++n;
  return n;
}

size_t take_pairs(const char*& p, const char* end, char*& out, size_t max) {
  static const auto way =
      io::isa() >= io::Isa::avx512 ? detail::take_pairs_avx512 : detail::take_pairs_portable;
  return way(p, end, out, max);
}

}  // namespace splice
