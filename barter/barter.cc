// barter: for each pair (n, k) on standard input, the total obtained from n
// units when every k units are traded, again and again, for one more unit.
// Writes one total per line; stops quietly at the first number that cannot
// be read.

#include <cstdint>

#include "barter/help.h"
#include "intstream/intstream.h"
#include "io/stdio.h"

namespace {

// n plus every unit gained by trading, in signed 64-bit arithmetic.
int64_t trade_total(int64_t n, int64_t k, uint64_t pair) {
  int64_t current = n;
  int64_t total = n;
  if (current < k) return total;
  // With k below 2 the trading would never end (or divide by zero).
  if (k < 2) io::fail("pair ", pair, ": trade size ", k, " is less than 2");
  while (current >= k) {
    int64_t q = current / k;
    if (__builtin_add_overflow(total, q, &total)) {
      io::fail("pair ", pair, ": total is beyond the signed 64-bit range");
    }
    current = q + current % k;
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  cli::start(argc, argv, kHelp);
  intstream::Reader in(io::in);
  intstream::Writer out(io::out);
  // A pair at a time, so that a fault is reported where its pair ends.
  uint64_t pair[2];
  size_t have = 0;
  for (uint64_t number = 1;;) {
    size_t got = in.read(pair + have, 2 - have);
    if (got == 0) break;
    have += got;
    if (have < 2) continue;
    // The signed values are the 64 bits as two's complement.
    out.write(trade_total(static_cast<int64_t>(pair[0]), static_cast<int64_t>(pair[1]), number++));
    have = 0;
  }
  return io::finish();
}
