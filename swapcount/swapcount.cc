// swapcount: for each sequence on standard input, a length followed by that
// many integers, the number of adjacent exchanges an exchange sort makes to
// put the sequence in ascending order. Reads sequences until the input ends
// where the next one would begin.

#include <cstdint>

#include "io/ints.h"
#include "io/scan.h"
#include "io/stdio.h"
#include "parallel/pipeline.h"
#include "parallel/split.h"
#include "swapcount/bubble.h"
#include "swapcount/help.h"

namespace {

// Reads the length of the given sequence into n; false when the input ends
// before it.
bool read_length(io::Input& in, io::Ints& ints, uint64_t sequence, int& n) {
  io::Scan result = ints.next(n);
  if (result == io::Scan::end) return false;
  if (result != io::Scan::ok) io::fail_scan(in, result, "sequence ", sequence, ": length");
  if (n < 0 || n > kMaxLength) {
    ints.settle();
    if (n < 0) io::fail(in, "sequence ", sequence, ": length ", n, " is negative");
    io::fail(in, "sequence ", sequence, ": length ", n, " is more than ", kMaxLength);
  }
  return true;
}

class Swapcount final : public parallel::Program {
 public:
  uint64_t answer(io::Input& in, io::Output& out, uint64_t first, uint64_t count) const override {
    io::Ints ints(in);
    int n = 0;
    uint64_t sequence = first;
    for (; sequence - first < count; ++sequence) {
      if (!read_length(in, ints, sequence, n)) break;
      io::Scan result;
      size_t got;
      const int32_t* read = ints.view(n, got, result);
      if (got < static_cast<size_t>(n)) {
        io::fail_scan(in, result, "sequence ", sequence, ": element ", got + 1);
      }
      out.write("Minimum exchange operations : ");
      out.integer(exchanges(read, n));
      out.put('\n');
      out.end_answer();
    }
    // The input stands right after the last sequence answered.
    ints.settle();
    return sequence - first;
  }

  uint64_t split(const char*& p, const char* end, uint64_t n, bool& odd) const override {
    return parallel::split_lists(p, end, n, odd, 0, kMaxLength);
  }

  // "Minimum exchange operations : " and at most 1012 * 1011 / 2.
  size_t answer_size() const override { return 30 + 6 + 1; }
};

}  // namespace

int main(int argc, char** argv) {
  parallel::Settings settings = cli::start(argc, argv, kHelp);
  parallel::run(Swapcount(), settings, 1, parallel::kUntilTheEnd);
  return io::finish();
}
