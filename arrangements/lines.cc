#include "arrangements/lines.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#include "kernels/kernels.h"

namespace arrangements {

Heading::Heading(uint64_t number) : number_(number) {
  while (length_ < 20 && number >= next_power_) ++length_, next_power_ *= 10;
  for (int i = 0; i < 8; ++i, number /= 10) reversed_ |= (0x30 + number % 10) << (8 * i);
}

Printed& Printed::for_this_thread() {
  // Zeros from calloc: the pages of a large block come fresh from the
  // system, untouched until a slot is filled.
  static_assert(std::is_trivially_default_constructible_v<Printed>);
  struct Free {
    void operator()(Printed* p) const { std::free(p); }
  };
  thread_local std::unique_ptr<Printed, Free> table;
  if (!table) {
    table.reset(static_cast<Printed*>(std::calloc(1, sizeof(Printed))));
    if (!table) throw std::bad_alloc();
  }
  return *table;
}

// The digits as printf("%.0f") writes them: below 2^64 with the kernels'
// decimal lines (no branch on how many digits), above with the same call
// as io::Output::fixed.
void Printed::fill(Slot& slot, uint64_t bits, double count) {
  char text[io::kDecimalLineRoom + io::kDecimalSlack + 16];
  char* end;
  if (count < 18446744073709551616.0) {
    auto whole = static_cast<uint64_t>(count);
    end = io::kernels().decimal_lines(text, &whole, 1, false);
  } else {
    end = std::to_chars(text, text + sizeof text, count, std::chars_format::fixed, 0).ptr;
    *end++ = '\n';
  }
  slot.bits = bits;
  slot.length = static_cast<size_t>(end - text);
  std::memcpy(slot.text, text, slot.length);
}

}  // namespace arrangements
