// splice: reads a count and then that many pairs of lines. Line A has the
// shape s1<s2>s3<s4>s5 and line B holds a run of three dots. For each pair
// it writes line A without its four markers, then line B up to its first
// "..." followed by s4, s3, s2 and s5. All other bytes, zero bytes
// included, are copied as they are.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "io/scan.h"
#include "io/stdio.h"
#include "splice/help.h"
#include "splice/pairs.h"

namespace {

using splice::kMaxLineA;
using splice::kMaxLineB;
using splice::kMaxPiece;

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
  // Pairs whole in the buffer are answered a batch at a time (one at a
  // time when each answer is to go out at once).
  const size_t batch = io::out.line_buffered() ? 1 : 32;
  for (int32_t n = 0; n < count;) {
    const char* at = io::in.begin();
    char* out = io::out.reserve(batch * splice::kPairRoom);
    size_t taken =
        splice::take_pairs(at, io::in.end(), out, std::min(batch, static_cast<size_t>(count - n)));
    io::out.commit(out);
    io::in.advance(at);
    if (taken > 0) {
      n += static_cast<int32_t>(taken);
      io::out.end_answer();
      continue;
    }
    ++n;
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
