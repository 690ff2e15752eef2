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

#include "io/batch.h"
#include "io/scan.h"
#include "io/stdio.h"
#include "kernels/kernels.h"
#include "parallel/pipeline.h"
#include "parallel/split.h"
#include "splice/help.h"
#include "splice/pairs.h"

namespace {

using splice::kMaxLineA;
using splice::kMaxLineB;
using splice::kMaxPiece;

// Reads line `name` of case n into `line`, or ends the program.
template <size_t capacity>
std::string_view read_line(io::Input& in, uint64_t n, char name, char (&line)[capacity]) {
  size_t length = 0;
  io::Scan result = io::scan_line(in, line, capacity, length);
  if (result == io::Scan::too_long) {
    io::fail(in, "case ", n, ": line ", name, " longer than ", capacity, " bytes");
  }
  if (result != io::Scan::ok) io::fail_scan(in, result, "case ", n, ": line ", name);
  return {line, length};
}

// Line A cut at its markers: s1<s2>s3<s4>s5, each marker the first of its
// kind after the one before. s5 keeps any later markers.
struct Pieces {
  std::string_view s1, s2, s3, s4, s5;
};

Pieces split_line(const io::Input& in, uint64_t n, std::string_view a) {
  size_t at[4];  // where the markers '<' '>' '<' '>' stand
  size_t from = 0;
  for (int i = 0; i < 4; ++i) {
    at[i] = a.find("<><>"[i], from);
    if (at[i] == std::string_view::npos) {
      io::fail(in, "case ", n, ": line A without the markers '<' '>' '<' '>' in that order");
    }
    from = at[i] + 1;
  }
  auto between = [a](size_t open, size_t close) { return a.substr(open + 1, close - open - 1); };
  Pieces p{a.substr(0, at[0]), between(at[0], at[1]), between(at[1], at[2]), between(at[2], at[3]),
           a.substr(at[3] + 1)};
  const std::string_view copied[] = {p.s2, p.s3, p.s4, p.s5};
  for (int i = 0; i < 4; ++i) {
    if (copied[i].size() > kMaxPiece) {
      io::fail(in, "case ", n, ": piece s", i + 2, " longer than ", kMaxPiece, " bytes");
    }
  }
  return p;
}

// Line B up to its first "...".
std::string_view cut(const io::Input& in, uint64_t n, std::string_view b) {
  size_t dots = b.find("...");
  if (dots == std::string_view::npos) io::fail(in, "case ", n, ": line B without \"...\"");
  return b.substr(0, dots);
}

class Splice final : public parallel::Program {
 public:
  uint64_t answer(io::Input& in, io::Output& out, uint64_t first, uint64_t count) const override {
    char a[kMaxLineA];
    char b[kMaxLineB];
    // Pairs whole in the buffer are answered a batch at a time (one at a
    // time when each answer is to go out at once).
    const uint64_t batch = out.line_buffered() ? 1 : 32;
    for (uint64_t n = first; n - first < count;) {
      const char* at = in.begin();
      char* to = out.reserve(batch * splice::kPairRoom);
      size_t taken = splice::take_pairs(at, in.end(), to, std::min(batch, count - (n - first)));
      out.commit(to);
      in.advance(at);
      if (taken > 0) {
        n += taken;
        out.end_answer();
        continue;
      }
      // Each line is checked before its line feed is taken: a fault is
      // reported on the line that has it.
      Pieces p = split_line(in, n, read_line(in, n, 'A', a));
      io::end_line(in);
      std::string_view kept = cut(in, n, read_line(in, n, 'B', b));
      io::end_line(in);
      for (std::string_view piece : {p.s1, p.s2, p.s3, p.s4, p.s5}) out.write(piece);
      out.put('\n');
      for (std::string_view piece : {kept, p.s4, p.s3, p.s2, p.s5}) out.write(piece);
      out.put('\n');
      out.end_answer();
      ++n;
    }
    return count;
  }

  // A pair is two lines: the cut goes after the last even line feed, found
  // from the end, unless fewer pairs are wanted than there are.
  uint64_t split(const char*& p, const char* end, uint64_t n, bool&) const override {
    const io::Kernels& k = io::kernels();
    auto before = [](const char* from, const char* to) {
      return static_cast<const char*>(memrchr(from, '\n', static_cast<size_t>(to - from)));
    };
    const char* last = before(p, end);
    if (!last) return 0;
    uint64_t lines = k.count_lines(p, last + 1);
    if (lines > 2 * n) {
      k.skip_lines(p, end, 2 * n);  // fewer than there are: no odd line
      return n;
    }
    if (lines % 2 == 1) {
      if (lines == 1) return 0;
      last = before(p, last);
    }
    p = last + 1;
    return lines / 2;
  }

  // Line A without its markers, line B's start and the pieces again.
  size_t answer_size() const override { return kMaxLineA + 1 + kMaxLineB + kMaxLineA + 1; }

  // Every byte after the count's blanks is part of a line.
  bool whitespace_between() const override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  parallel::Settings settings = cli::start(argc, argv, kHelp);
  int32_t count = io::read_count(io::in);
  if (count > 0) {
    // The count is read as "%d\n": the whitespace after it, blank lines
    // and the leading blanks of the first line A included, is skipped.
    io::skip_space(io::in);
    parallel::run(Splice(), settings, 1, static_cast<uint64_t>(count));
  }
  io::finish_batch(io::in, count);
  return io::finish();
}
