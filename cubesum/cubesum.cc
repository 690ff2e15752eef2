// cubesum: for each n on standard input, 1^3 + 2^3 + ... + n^3 modulo 2^64,
// one value per line; stops quietly at the first number that cannot be
// read.

#include <cstdint>

#include "cubesum/help.h"
#include "intstream/intstream.h"
#include "io/stdio.h"

namespace {

// The square of the n-th triangular number, all in unsigned 64-bit
// arithmetic. When n (n + 1) wraps, the halving loses at most the top bit,
// which changes t by 2^63 and t * t not at all modulo 2^64: the result is
// the exact sum reduced modulo 2^64 for every n.
uint64_t cube_sum(uint64_t n) {
  uint64_t t = n * (n + 1) >> 1;
  return t * t;
}

}  // namespace

int main(int argc, char** argv) {
  cli::start(argc, argv, kHelp);
  intstream::Reader in(io::in);
  intstream::Writer out(io::out);
  uint64_t n[256];
  while (size_t got = in.read(n, 256)) {
    for (size_t i = 0; i < got; ++i) n[i] = cube_sum(n[i]);
    out.write(n, got, false);
  }
  return io::finish();
}
