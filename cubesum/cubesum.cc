// cubesum: for each n on standard input, 1^3 + 2^3 + ... + n^3 modulo 2^64,
// one value per line; stops quietly at the first number that cannot be
// read.

#include <algorithm>
#include <cstdint>

#include "cubesum/help.h"
#include "intstream/intstream.h"
#include "io/stdio.h"
#include "parallel/pipeline.h"
#include "parallel/split.h"

namespace {

// The square of the n-th triangular number, all in unsigned 64-bit
// arithmetic. When n (n + 1) wraps, the halving loses at most the top bit,
// which changes t by 2^63 and t * t not at all modulo 2^64: the result is
// the exact sum reduced modulo 2^64 for every n.
uint64_t cube_sum(uint64_t n) {
  uint64_t t = n * (n + 1) >> 1;
  return t * t;
}

class Cubesum final : public parallel::Program {
 public:
  uint64_t answer(io::Input& input, io::Output& output, uint64_t, uint64_t count) const override {
    intstream::Reader in(input);
    intstream::Writer out(output);
    uint64_t n[256];
    uint64_t done = 0;
    while (done < count) {
      size_t got = in.read(n, static_cast<size_t>(std::min<uint64_t>(256, count - done)));
      if (got == 0) {
        in.note_stop("");
        break;
      }
      for (size_t i = 0; i < got; ++i) n[i] = cube_sum(n[i]);
      out.write(n, got, false);
      done += got;
    }
    return done;
  }

  // The byte that stops the program is left to one thread.
  uint64_t split(const char*& p, const char* end, uint64_t n, bool& odd) const override {
    return parallel::split_numbers(p, end, n, odd);
  }

  size_t answer_size() const override { return io::kDecimalLineRoom; }
};

}  // namespace

int main(int argc, char** argv) {
  parallel::Settings settings = cli::start(argc, argv, kHelp);
  parallel::run(Cubesum(), settings, 1, parallel::kUntilTheEnd);
  return io::finish();
}
