// splice: reads a count and then that many pairs of lines. Line A has the
// shape s1<s2>s3<s4>s5 and line B holds a run of three dots. For each pair
// it writes line A without its four markers, then line B up to its first
// "..." followed by s4, s3, s2 and s5. All other bytes, zero bytes
// included, are copied as they are.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "io/kernels.h"
#include "io/scan.h"
#include "io/stdio.h"
#include "splice/help.h"

namespace {

constexpr size_t kMaxLineA = 127;
constexpr size_t kMaxLineB = 111;
constexpr size_t kMaxPiece = 111;

// Reads line `name` of case n into `line`, or ends the program.
template <size_t capacity>
std::string_view read_line(int32_t n, char name, char (&line)[capacity]) {
  size_t length = 0;
  io::Scan result = io::scan_line(io::in, line, capacity, length);
  if (result == io::Scan::too_long) {
    io::fail("case ", n, ": line ", name, " longer than ", capacity, " bytes");
  }
  if (result != io::Scan::ok) io::fail_scan(io::in, result, "case ", n, ": line ", name);
  return {line, length};
}

// Line A cut at its markers: s1<s2>s3<s4>s5, each marker the first of its
// kind after the one before. s5 keeps any later markers.
struct Pieces {
  std::string_view s1, s2, s3, s4, s5;
};

Pieces split(int32_t n, std::string_view a) {
  size_t at[4];  // where the markers '<' '>' '<' '>' stand
  size_t from = 0;
  for (int i = 0; i < 4; ++i) {
    at[i] = a.find("<><>"[i], from);
    if (at[i] == std::string_view::npos) {
      io::fail("case ", n, ": line A without the markers '<' '>' '<' '>' in that order");
    }
    from = at[i] + 1;
  }
  auto between = [a](size_t open, size_t close) { return a.substr(open + 1, close - open - 1); };
  Pieces p{a.substr(0, at[0]), between(at[0], at[1]), between(at[1], at[2]), between(at[2], at[3]),
           a.substr(at[3] + 1)};
  const std::string_view copied[] = {p.s2, p.s3, p.s4, p.s5};
  for (int i = 0; i < 4; ++i) {
    if (copied[i].size() > kMaxPiece) {
      io::fail("case ", n, ": piece s", i + 2, " longer than ", kMaxPiece, " bytes");
    }
  }
  return p;
}

// Line B up to its first "...".
std::string_view cut(int32_t n, std::string_view b) {
  size_t dots = b.find("...");
  if (dots == std::string_view::npos) io::fail("case ", n, ": line B without \"...\"");
  return b.substr(0, dots);
}

// A pair of lines whose whole bytes are buffered, handled without copying
// them first: the markers, the dots and the line ends are found as the bits
// of masks over 128 bytes from each line's start. Only pairs that are
// whole in the buffer and have no fault are taken; anything else (a line
// at the end of the block, a fault to report) is left, untouched, for the
// line-at-a-time path.
class Buffered {
 public:
  // Writes the answer and takes the pair; false if it was left.
  static bool take();

 private:
  __extension__ typedef unsigned __int128 Mask;

  // Masks of where each byte of `wanted` occurs in the 128 bytes at p,
  // limited to the first `limit`.
  template <size_t n>
  static void masks(const char* p, size_t limit, const char (&wanted)[n], Mask (&out)[n - 1]) {
    uint64_t words[2 * (n - 1)];
    io::kernels().match_masks(p, 2, wanted, n - 1, words);
    Mask valid = limit >= 128 ? ~Mask{0} : (Mask{1} << limit) - 1;
    for (size_t i = 0; i + 1 < n; ++i)
      out[i] = (words[2 * i] | Mask{words[2 * i + 1]} << 64) & valid;
  }
  static unsigned lowest(Mask m) {
    uint64_t low = static_cast<uint64_t>(m);
    return low ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<uint64_t>(m >> 64));
  }
  // The lowest bit of m above `after`, or 128 if none.
  static unsigned next(Mask m, unsigned after) {
    m = after >= 127 ? 0 : m >> (after + 1) << (after + 1);
    return m ? lowest(m) : 128;
  }
  // Copies n bytes 32 at a time: both sides have room for the overshoot.
  static char* copy(char* to, const char* from, size_t n) {
    for (size_t i = 0; i < n; i += 32) std::memcpy(to + i, from + i, 32);
    return to + n;
  }
};

bool Buffered::take() {
  const char* a = io::in.begin();
  const char* end = io::in.end();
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
  // Both lines, with room for the last copy's overshoot.
  char* p = io::out.reserve(2 * 128 + 2 * 112 + 32);
  for (Span piece : {s1, s2, s3, s4, s5}) p = copy(p, piece.from, piece.n);
  *p++ = '\n';
  for (Span piece : {Span{b, dots}, s4, s3, s2, s5}) p = copy(p, piece.from, piece.n);
  *p++ = '\n';
  io::out.commit(p);
  io::in.advance(b + b_length + 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  cli::start(argc, argv, kHelp);
  int32_t count = io::read_count(io::in);
  if (count <= 0) return io::finish();
  // The count is read as "%d\n": the whitespace after it, blank lines and
  // the leading blanks of the first line A included, is skipped.
  io::skip_space(io::in);
  char a[kMaxLineA];
  char b[kMaxLineB];
  for (int32_t n = 0; n < count;) {
    ++n;
    if (Buffered::take()) {
      io::out.end_answer();
      continue;
    }
    // Each line is checked before its line feed is taken: a fault is
    // reported on the line that has it.
    Pieces p = split(n, read_line(n, 'A', a));
    io::end_line(io::in);
    std::string_view kept = cut(n, read_line(n, 'B', b));
    io::end_line(io::in);
    for (std::string_view piece : {p.s1, p.s2, p.s3, p.s4, p.s5}) io::out.write(piece);
    io::out.put('\n');
    for (std::string_view piece : {kept, p.s4, p.s3, p.s2, p.s5}) io::out.write(piece);
    io::out.put('\n');
    io::out.end_answer();
  }
  return io::finish();
}
