// barter: for each pair (n, k) on standard input, the total obtained from n
// units when every k units are traded, again and again, for one more unit.
// Writes one total per line; stops quietly at the first number that cannot
// be read.

#include <cstdint>

#include "barter/help.h"
#include "barter/trade.h"
#include "intstream/intstream.h"
#include "io/stdio.h"

namespace {

// The total of pair number `pair`, or the end of the program with the
// pair's error.
int64_t trade_total(int64_t n, int64_t k, uint64_t pair) {
  int64_t total = 0;
  switch (barter::trade_total(n, k, total)) {
    case barter::Trade::ok:
      break;
    case barter::Trade::size_below_2:
      io::fail("pair ", pair, ": trade size ", k, " is less than 2");
    case barter::Trade::overflow:
      io::fail("pair ", pair, ": total is beyond the signed 64-bit range");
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
