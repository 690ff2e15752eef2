// The answer to a list of n values of which `above` lie above its mean:
// above / n, times 100, both steps in double, rounded to single
// precision, then printed with three decimals (rounded on the float's
// exact value, a tie to the even digit) and "%\n".
//
// The answer depends on the two counts alone, so for lists of up to
// kRemembered values each is made once: the n + 1 answers of a length
// when the first list of that length comes, copied from then on. Any
// thread may write them.
#pragma once

#include <cstddef>

#include "io/output.h"

namespace aboveavg {

constexpr int kRemembered = 128;

void write_percentage(io::Output& out, size_t above, int n);

}  // namespace aboveavg
