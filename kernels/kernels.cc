/*
 * Maps each instruction set to its kernel table, with the scalar table for any set not compiled in
 * here, and lists the tables this machine runs, best first.
 */
#include "kernels/kernels.h"

namespace io {

const Kernels& kernels_for(Isa isa) {
  switch (isa) {
#if defined(__x86_64__)
    case Isa::avx512:
      return kernels_detail::avx512;
    case Isa::avx2:
      return kernels_detail::avx2;
    case Isa::sse2:
      return kernels_detail::sse2;
#endif
#if defined(IO_KERNELS_NEON)
    case Isa::neon:
      return kernels_detail::neon;
#endif
    default:
      return kernels_detail::scalar;
  }
}

size_t available_kernels(const Kernels** sets, size_t capacity) {
  size_t n = 0;
  // Counts down from the highest enum value, so better sets come first; stops early once
  // `capacity` tables are written.
  for (size_t i = kIsaCount; i-- > 0 && n < capacity;) {
    if (supported(static_cast<Isa>(i))) sets[n++] = &kernels_for(static_cast<Isa>(i));
  }
  return n;
}

}  // namespace io
