#include "arrangements/count.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cstdint>

#include "arrangements/exact.h"
#include "arrangements/repeats.h"
#include "kernels/isa.h"

namespace arrangements {
namespace {

// Each double operation below must round to double once; a wider evaluation
// format would change the counts of long words.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must not be carried in a wider format");

// A whole number of at least 1 as odd * 2^twos.
struct Whole {
  uint64_t odd;
  int twos;
};
Whole split(double x) {
  uint64_t bits = std::bit_cast<uint64_t>(x);
  uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  int zeros = std::countr_zero(mantissa);
  return {mantissa >> zeros, static_cast<int>(bits >> 52) - 1075 + zeros};
}

// Whether fmod(product, divisor) is exactly 0.0. Both are whole numbers of
// at least 1 (the steps multiply whole numbers, and every double from 2^53
// up is whole), and fmod is exact, so that is whether divisor divides
// product: whether its factors of 2 are no more than those of product and
// its odd part divides the odd part of product. Both odd parts are at most
// 53 bits, so one integer remainder answers, where fmod would take a
// long division for products past 2^64.
bool divides(double divisor, double product) {
  Whole d = split(divisor);
  Whole p = split(product);
  return d.twos <= p.twos && p.odd % d.odd == 0;
}

// The exact count (exact.h): the repeat entries multiplied in doubles.
double exact(const char* word, size_t length) {
  uint8_t occurrences[256] = {};
  double repeats = 1.0;
  for (size_t i = 0; i < length; ++i) repeats *= ++occurrences[static_cast<unsigned char>(word[i])];
  return detail::exact_count(length, repeats);
}

}  // namespace

// L! built up as a running product, divided down by the repeat factors m!
// whenever the divisor gathered so far divides it exactly. Every step
// rounds to double in this order, so words of up to 22 bytes get the exact
// count, which is formed directly (exact.h), and longer ones what these
// steps give (23 different bytes give the double nearest to 23!, 25 equal
// bytes give the double nearest to 25! rather than 1).
double test(const char* word, size_t length) {
  if (length <= kExactLength) return exact(word, length);
  int repeats[kMaxWord];
  int k = static_cast<int>(detail::repeat_list(word, length, repeats));
  // The steps below on integers, for as long as every value they form is
  // at most 2^53: a double holds each exactly then, so every double step
  // would be exact and give the same values. Integers skip the conversions
  // and take the remainder directly.
  constexpr uint64_t k2to53 = uint64_t{1} << 53;
  uint64_t whole_product = 1;
  uint64_t whole_divisor = 1;
  size_t i = 2;
  for (; i <= length; ++i) {
    uint64_t next_product = whole_product * i;
    uint64_t next_divisor = k > 0 ? whole_divisor * repeats[k - 1] : whole_divisor;
    if (next_product > k2to53 || next_divisor > k2to53) break;
    whole_product = next_product;
    whole_divisor = next_divisor;
    k -= k > 0;
    if (whole_divisor != 1 && whole_product % whole_divisor == 0) {
      whole_product /= whole_divisor;
      whole_divisor = 1;
    }
  }
  double product = static_cast<double>(whole_product);
  double divisor = static_cast<double>(whole_divisor);
  for (; i <= length; ++i) {
    product *= static_cast<double>(i);
    // The entries are folded in from the last one back, one per step, so
    // all of them are in by the last step.
    if (k > 0) divisor *= repeats[--k];
    // The remainder is exact, so the division only happens when it is
    // exact too.
    if (divisor != 1.0 && divides(divisor, product)) {
      product /= divisor;
      divisor = 1.0;
    }
  }
  return product;
}

void detail::count_portable(const std::string_view* words, size_t n, double* counts) {
  for (size_t i = 0; i < n; ++i) counts[i] = test(words[i].data(), words[i].size());
}

void count(const std::string_view* words, size_t n, double* counts) {
  static const auto way =
      io::isa() >= io::Isa::avx512 ? detail::count_avx512 : detail::count_portable;
  way(words, n, counts);
}

}  // namespace arrangements
