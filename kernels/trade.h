// The trade total of barter: starting from n units, every k units held are
// traded for one more unit, again and again; the total counts the units
// started with and every unit gained. The one rule of it: barter's pairs
// taken one at a time, and the scalar trade_totals kernel, which the other
// sets are tested against.
#pragma once

#include <cstdint>

namespace io {

enum class Trade {
  ok,
  size_below_2,  // n >= k with k < 2: the trading would never end
  overflow,      // the total does not fit in a signed 64-bit integer
};

// Sets `total` and returns Trade::ok, or returns what went wrong.
//
// Without the loop: a trade of current >= k units gains q = current / k
// units and leaves q + current % k, that is current - q * (k - 1), so every
// unit gained lowers the amount held by exactly k - 1. The trading stops at
// the first amount c below k, and c >= 1 because a trade leaves at least
// its q >= 1 new units. So with g units gained in all, n - g * (k - 1) = c
// lies in [1, k - 1], which makes g * (k - 1) the one multiple of k - 1 in
// the k - 1 consecutive integers [n - k + 1, n - 1]: g = (n - 1) / (k - 1).
// n >= k >= 2 keeps n - 1 and k - 1 positive, so neither overflows and the
// division is the exact floor.
//
// Trade by trade the total only grows (each adds q >= 1), so it passes the
// signed 64-bit range at some trade exactly when its final value n + g
// does: the overflow test on that one sum reports the same pairs.
inline Trade trade_total(int64_t n, int64_t k, int64_t& total) {
  if (n < k) {
    total = n;
    return Trade::ok;
  }
  if (k < 2) return Trade::size_below_2;
  int64_t gained = (n - 1) / (k - 1);
  return __builtin_add_overflow(n, gained, &total) ? Trade::overflow : Trade::ok;
}

}  // namespace io
