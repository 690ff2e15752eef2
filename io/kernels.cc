/*
 * Picks the kernel set the program runs: available_kernels lists the sets this processor supports,
 * best first, and kernels() keeps the first for good, unless FILTERS_SCALAR is non-empty and not
 * "0", which forces the scalar set.
 */
#include "io/kernels.h"

#include <cstdlib>
#include <cstring>

namespace io {

size_t available_kernels(const Kernels** sets, size_t capacity) {
  size_t n = 0;
  auto add = [&](const Kernels& set) {
    if (n < capacity) sets[n++] = &set;
  };
#if defined(__x86_64__)
  __builtin_cpu_init();
  // AVX2 needs both features, since that set's code is built for avx2 and bmi.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi")) add(kernels_detail::avx2);
  add(kernels_detail::sse2);
#endif
  add(kernels_detail::scalar);
  return n;
}

bool scalar_forced() {
  static const bool forced = [] {
    const char* scalar = std::getenv("FILTERS_SCALAR");
    return scalar && *scalar && std::strcmp(scalar, "0") != 0;
  }();
  return forced;
}

namespace {

const Kernels& choose() {
  if (scalar_forced()) return kernels_detail::scalar;
  const Kernels* best;
  // With room for one, only the best set is kept; scalar is always added, so best is always set.
  available_kernels(&best, 1);
  return *best;
}

}  // namespace

const Kernels& kernels() {
  static const Kernels& chosen = choose();
  return chosen;
}

}  // namespace io
