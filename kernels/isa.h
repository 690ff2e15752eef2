// Which instruction set the vector code runs: decided once, at start-up,
// for every kernel and every program's own vector code.
//
// On x86-64 each vector set is compiled for the instructions named in its
// target below (the source files use these strings), and start-up chooses
// a set only when the processor reports every one of them, and the
// operating system saves the vector registers they need. On arm64 the
// NEON set needs nothing to be checked: every arm64 processor has NEON.
#pragma once

#include <cstddef>
#include <cstdint>

// clang-format off
#define IO_TARGET_AVX2 "avx2,avx,sse4.2,sse4.1,ssse3,sse3,popcnt,bmi,bmi2"
#define IO_TARGET_AVX512 "avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi,avx512vbmi2,avx512ifma,avx2,avx,sse4.2,sse4.1,ssse3,sse3,popcnt,bmi,bmi2"
// clang-format on

// Compiles what follows, up to IO_TARGET_END, for the instructions of a
// target above.
#define IO_PRAGMA(x) IO_PRAGMA_(x)
#define IO_PRAGMA_(x) _Pragma(#x)
#if defined(__clang__)
#define IO_TARGET_BEGIN(set) \
  IO_PRAGMA(clang attribute push(__attribute__((target(set))), apply_to = function))
#define IO_TARGET_END _Pragma("clang attribute pop")
#else
#define IO_TARGET_BEGIN(set) _Pragma("GCC push_options") IO_PRAGMA(GCC target(set))
#define IO_TARGET_END _Pragma("GCC pop_options")
#endif

// Defined where the NEON set is compiled in: little-endian arm64, as the
// digit conversions and the masks of the windows assume.
#if defined(__aarch64__) && defined(__ARM_NEON) && defined(__BYTE_ORDER__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define IO_KERNELS_NEON 1
#endif

namespace io {

// The x86 sets are ordered: a later one needs more of the processor. The
// arm64 set comes before them, so that a program's test for an x86 set or
// a better one (isa() >= Isa::avx2) is false on arm64.
enum class Isa { scalar, neon, sse2, avx2, avx512 };
constexpr size_t kIsaCount = 5;

const char* isa_name(Isa isa);

// What a processor offers, as the CPUID and XGETBV instructions report it.
struct Cpu {
  uint32_t leaf1_ecx = 0, leaf1_edx = 0;
  uint32_t leaf7_ebx = 0, leaf7_ecx = 0;
  uint32_t extended_ecx = 0;  // leaf 0x80000001
  uint64_t xcr0 = 0;          // the register state the operating system saves
  static Cpu this_one();
};

// Whether a processor runs code compiled for `target` (a comma-separated
// list as in the targets above; an unknown name never runs).
bool runs(const Cpu& cpu, const char* target);

// Whether this processor runs the set: the scalar set everywhere, the NEON
// set on arm64, the others on the x86-64 processors that report them.
bool supported(Isa isa);

// The set in use: the one FILTERS_ISA names (scalar, neon, sse2, avx2,
// avx512), or the scalar set when FILTERS_SCALAR is set to anything but ""
// or "0", or else the best this processor runs. Where FILTERS_ISA names a
// set that is unknown or that this processor cannot run, the scalar set;
// the programs refuse to start then (isa_setting()).
Isa isa();

// What is wrong with FILTERS_ISA, if anything; `named` receives its value.
enum class IsaSetting { ok, unknown, unsupported };
IsaSetting isa_setting(const char*& named);

}  // namespace io
