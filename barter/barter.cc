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
  constexpr size_t kBatch = 128;  // pairs taken from the buffer at once
  uint64_t values[2 * kBatch];
  uint64_t totals[kBatch];
  for (uint64_t number = 1;;) {
    const char* start = io::in.begin();
    size_t pairs = in.take(values, 2 * kBatch, 2) / 2;
    if (pairs == 0) {
      // A pair at the end of the block, or an unusual one: read it alone.
      int64_t n = 0;
      int64_t k = 0;
      if (!in.read(n) || !in.read(k)) break;
      out.write(trade_total(n, k, number++));
      continue;
    }
    for (size_t i = 0; i < pairs; ++i) {
      // The signed values are the 64 bits as two's complement.
      auto n = static_cast<int64_t>(values[2 * i]);
      auto k = static_cast<int64_t>(values[2 * i + 1]);
      int64_t total = 0;
      if (barter::trade_total(n, k, total) != barter::Trade::ok) {
        // Reported after the totals before it, where the pair ends: the
        // block is still the one it was taken from.
        out.write(totals, i, true);
        io::in.advance(start);
        in.take(values, 2 * (i + 1), 2);
        trade_total(n, k, number + i);
      }
      totals[i] = static_cast<uint64_t>(total);
    }
    out.write(totals, pairs, true);
    number += pairs;
  }
  return io::finish();
}
