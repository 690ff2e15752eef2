#include "kernels/isa.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace io {
namespace {

constexpr const char* kNames[kIsaCount] = {"scalar", "neon", "sse2", "avx2", "avx512"};

enum Register { leaf1_ecx, leaf1_edx, leaf7_ebx, leaf7_ecx, extended_ecx };

// Register state in XCR0: SSE, AVX (the upper halves of the ymm
// registers), and for AVX-512 the mask registers, the upper halves of the
// zmm registers and zmm16 to zmm31.
constexpr uint64_t kSseState = 0x2, kAvxState = 0x4, kAvx512State = 0xe0;

struct Feature {
  std::string_view name;
  Register reg;
  unsigned bit;
  uint64_t state;  // the register state it needs saved
};

constexpr Feature kFeatures[] = {
    {"sse2", leaf1_edx, 26, kSseState},
    {"sse3", leaf1_ecx, 0, kSseState},
    {"ssse3", leaf1_ecx, 9, kSseState},
    {"sse4.1", leaf1_ecx, 19, kSseState},
    {"sse4.2", leaf1_ecx, 20, kSseState},
    {"popcnt", leaf1_ecx, 23, 0},
    {"avx", leaf1_ecx, 28, kSseState | kAvxState},
    {"bmi", leaf7_ebx, 3, 0},
    {"avx2", leaf7_ebx, 5, kSseState | kAvxState},
    {"bmi2", leaf7_ebx, 8, 0},
    {"avx512f", leaf7_ebx, 16, kSseState | kAvxState | kAvx512State},
    {"avx512dq", leaf7_ebx, 17, kSseState | kAvxState | kAvx512State},
    {"avx512ifma", leaf7_ebx, 21, kSseState | kAvxState | kAvx512State},
    {"avx512bw", leaf7_ebx, 30, kSseState | kAvxState | kAvx512State},
    {"avx512vl", leaf7_ebx, 31, kSseState | kAvxState | kAvx512State},
    {"avx512vbmi", leaf7_ecx, 1, kSseState | kAvxState | kAvx512State},
    {"avx512vbmi2", leaf7_ecx, 6, kSseState | kAvxState | kAvx512State},
    {"lzcnt", extended_ecx, 5, 0},
};

uint32_t value(const Cpu& cpu, Register reg) {
  switch (reg) {
    case leaf1_ecx:
      return cpu.leaf1_ecx;
    case leaf1_edx:
      return cpu.leaf1_edx;
    case leaf7_ebx:
      return cpu.leaf7_ebx;
    case leaf7_ecx:
      return cpu.leaf7_ecx;
    case extended_ecx:
      return cpu.extended_ecx;
  }
  return 0;
}

bool has(const Cpu& cpu, std::string_view name) {
  // XCR0 tells what the operating system saves only where it has enabled
  // XSAVE (OSXSAVE); otherwise only the SSE registers are saved.
  uint64_t saved = cpu.leaf1_ecx >> 27 & 1 ? cpu.xcr0 : kSseState;
  for (const Feature& f : kFeatures) {
    if (f.name == name) return (value(cpu, f.reg) >> f.bit & 1) && (saved & f.state) == f.state;
  }
  return false;
}

#if defined(__x86_64__)
// The x86 features a set needs. NEON is none of them: no x86 processor
// runs it.
const char* target(Isa isa) {
  switch (isa) {
    case Isa::scalar:
      return "";
    case Isa::neon:
      return "neon";
    case Isa::sse2:
      return "sse2";
    case Isa::avx2:
      return IO_TARGET_AVX2;
    case Isa::avx512:
      return IO_TARGET_AVX512;
  }
  return "unknown";
}
#endif

// What FILTERS_ISA and FILTERS_SCALAR ask for.
struct Setting {
  const char* named = nullptr;  // FILTERS_ISA, if set and not empty
  bool known = false;
  Isa isa = Isa::scalar;
};

Setting setting() {
  Setting s;
  s.named = std::getenv("FILTERS_ISA");
  if (s.named && *s.named) {
    for (size_t i = 0; i < kIsaCount; ++i) {
      if (std::strcmp(s.named, kNames[i]) == 0) {
        s.known = true;
        s.isa = static_cast<Isa>(i);
      }
    }
    return s;
  }
  s.named = nullptr;
  const char* scalar = std::getenv("FILTERS_SCALAR");
  if (scalar && *scalar && std::strcmp(scalar, "0") != 0) {
    s.known = true;
    s.isa = Isa::scalar;
  }
  return s;
}

Isa best() {
  for (size_t i = kIsaCount; i-- > 1;) {
    if (supported(static_cast<Isa>(i))) return static_cast<Isa>(i);
  }
  return Isa::scalar;
}

}  // namespace

const char* isa_name(Isa isa) {
  return kNames[static_cast<size_t>(isa)];
}

Cpu Cpu::this_one() {
  Cpu cpu;
#if defined(__x86_64__)
  unsigned a, b, c, d;
  if (__get_cpuid(1, &a, &b, &c, &d)) {
    cpu.leaf1_ecx = c;
    cpu.leaf1_edx = d;
  }
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d)) {
    cpu.leaf7_ebx = b;
    cpu.leaf7_ecx = c;
  }
  if (__get_cpuid(0x80000001, &a, &b, &c, &d)) cpu.extended_ecx = c;
  // XGETBV may only run where the operating system has enabled it.
  if (cpu.leaf1_ecx >> 27 & 1) {
    uint32_t low, high;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    cpu.xcr0 = low | uint64_t{high} << 32;
  }
#endif
  return cpu;
}

bool runs(const Cpu& cpu, const char* target) {
  std::string_view rest = target;
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    if (!has(cpu, rest.substr(0, comma))) return false;
    rest = comma == std::string_view::npos ? "" : rest.substr(comma + 1);
  }
  return true;
}

bool supported(Isa isa) {
  if (isa == Isa::scalar) return true;
#if defined(IO_KERNELS_NEON)
  // Part of every arm64 processor, and nothing else runs here.
  return isa == Isa::neon;
#elif defined(__x86_64__)
  static const Cpu cpu = Cpu::this_one();
  return runs(cpu, target(isa));
#else
  return false;
#endif
}

Isa isa() {
  static const Isa chosen = [] {
    Setting s = setting();
    if (s.known && supported(s.isa)) return s.isa;
    // Only reached when check_isa_setting() has not run, as in the tests
    // of the kernels themselves.
    return s.named ? Isa::scalar : best();
  }();
  return chosen;
}

IsaSetting isa_setting(const char*& named) {
  Setting s = setting();
  named = s.named;
  if (!s.named) return IsaSetting::ok;
  if (!s.known) return IsaSetting::unknown;
  return supported(s.isa) ? IsaSetting::ok : IsaSetting::unsupported;
}

}  // namespace io
