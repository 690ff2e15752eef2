// barter: for each pair (n, k) on standard input, the total obtained from n
// units when every k units are traded, again and again, for one more unit.
// Writes one total per line; stops quietly at the first number that cannot
// be read.

#include <algorithm>
#include <cstdint>

#include "barter/help.h"
#include "intstream/intstream.h"
#include "io/stdio.h"
#include "kernels/kernels.h"
#include "kernels/trade.h"
#include "parallel/pipeline.h"
#include "parallel/split.h"

namespace {

// The total of pair number `pair`, or the end of the program with the
// pair's error.
int64_t total_or_fail(const io::Input& in, int64_t n, int64_t k, uint64_t pair) {
  int64_t total = 0;
  switch (io::trade_total(n, k, total)) {
    case io::Trade::ok:
      break;
    case io::Trade::size_below_2:
      io::fail(in, "pair ", pair, ": trade size ", k, " is less than 2");
    case io::Trade::overflow:
      io::fail(in, "pair ", pair, ": total is beyond the signed 64-bit range");
  }
  return total;
}

class Barter final : public parallel::Program {
 public:
  uint64_t answer(io::Input& input, io::Output& output, uint64_t first,
                  uint64_t count) const override {
    intstream::Reader in(input);
    intstream::Writer out(output);
    constexpr size_t kBatch = 128;  // pairs taken from the buffer at once
    uint64_t values[2 * kBatch];
    uint64_t totals[kBatch];
    uint64_t number = first;
    while (number - first < count) {
      const char* start = input.begin();
      size_t want = 2 * std::min<uint64_t>(kBatch, count - (number - first));
      size_t pairs = in.take(values, want, 2) / 2;
      if (pairs == 0) {
        // A pair at the end of the block, or an unusual one: read it alone.
        int64_t n = 0;
        int64_t k = 0;
        if (!in.read(n)) {
          in.note_stop("");
          break;
        }
        if (!in.read(k)) {
          // The lone first number of a pair is not answered: say so.
          io::Message where;
          where << "pair " << number << ": ";
          if (in.stopped_early()) {
            in.note_stop(where.text());
          } else {
            input.note(where << "the input ends after its first number, which is not answered");
          }
          break;
        }
        out.write(total_or_fail(input, n, k, number++));
        continue;
      }
      // The totals of the batch at once; a pair that is not ok ends the
      // program, reported after the totals before it, where the pair ends:
      // the block is still the one it was taken from.
      size_t ok = io::kernels().trade_totals(values, pairs, totals);
      if (ok < pairs) {
        // The signed values are the 64 bits as two's complement.
        auto n = static_cast<int64_t>(values[2 * ok]);
        auto k = static_cast<int64_t>(values[2 * ok + 1]);
        out.write(totals, ok, true);
        input.advance(start);
        in.take(values, 2 * (ok + 1), 2);
        total_or_fail(input, n, k, number + ok);
      }
      out.write(totals, pairs, true);
      number += pairs;
    }
    return number - first;
  }

  // A pair is two numbers, each perhaps with its sign apart from its
  // digits; the byte that stops the program is left to one thread.
  uint64_t split(const char*& p, const char* end, uint64_t n, bool& odd) const override {
    return parallel::split_pairs(
        p, end, n,
        [&](const char*& q, const char* e, uint64_t count) {
          return parallel::split_numbers(q, e, count, odd);
        },
        parallel::number_start);
  }

  size_t answer_size() const override { return io::kDecimalLineRoom; }
};

}  // namespace

int main(int argc, char** argv) {
  parallel::Settings settings = cli::start(argc, argv, kHelp);
  parallel::run(Barter(), settings, 1, parallel::kUntilTheEnd);
  return io::finish();
}
