// barter: for each pair (n, k) on standard input, the total obtained from n
// units when every k units are traded, again and again, for one more unit.
// Writes one total per line, delivered at once; stops at the first number
// that cannot be read.

#include <cstdint>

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

int main() {
  io::set_program_name("barter");
  intstream::Reader in(io::in);
  intstream::Writer out(io::out);
  int64_t n = 0;
  int64_t k = 0;
  for (uint64_t pair = 1; in.read(n) && in.read(k); ++pair) out.write(trade_total(n, k, pair));
  return io::finish();
}
