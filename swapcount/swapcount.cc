// swapcount: for each sequence on standard input, a length followed by that
// many integers, the number of adjacent exchanges an exchange sort makes to
// put the sequence in ascending order. Reads sequences until the input ends
// where the next one would begin.

#include <algorithm>
#include <cstdint>

#include "io/ints.h"
#include "io/scan.h"
#include "io/stdio.h"
#include "swapcount/bubble.h"
#include "swapcount/help.h"

namespace {

// Reads the length of the given sequence into n; false when the input ends
// before it.
bool read_length(io::Ints& ints, uint64_t sequence, int& n) {
  io::Scan result = ints.next(n);
  if (result == io::Scan::end) return false;
  if (result != io::Scan::ok) io::fail_scan(io::in, result, "sequence ", sequence, ": length");
  if (n < 0 || n > kMaxLength) {
    ints.settle();
    if (n < 0) io::fail("sequence ", sequence, ": length ", n, " is negative");
    io::fail("sequence ", sequence, ": length ", n, " is more than ", kMaxLength);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  cli::start(argc, argv, kHelp);
  io::Ints ints(io::in);
  int elements[kMaxLength];
  int n = 0;
  for (uint64_t sequence = 1; read_length(ints, sequence, n); ++sequence) {
    io::Scan result;
    size_t got;
    const int32_t* read = ints.view(n, got, result);
    if (got < static_cast<size_t>(n)) {
      io::fail_scan(io::in, result, "sequence ", sequence, ": element ", got + 1);
    }
    // The count sorts its copy.
    std::copy(read, read + n, elements);
    io::out.write("Minimum exchange operations : ");
    io::out.integer(bubble(elements, n));
    io::out.put('\n');
    io::out.end_answer();
  }
  return io::finish();
}
