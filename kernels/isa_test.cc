#include "kernels/isa.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

// A set is chosen only where the processor reports every instruction it is
// compiled for and the operating system saves the registers they use.
TEST(Isa, RunsOnlyWithEveryFeatureOfTheTarget) {
  io::Cpu full;
  full.leaf1_ecx = 1u << 0 | 1u << 9 | 1u << 19 | 1u << 20 | 1u << 23 | 1u << 27 | 1u << 28;
  full.leaf1_edx = 1u << 26;
  full.leaf7_ebx =
      1u << 3 | 1u << 5 | 1u << 8 | 1u << 16 | 1u << 17 | 1u << 21 | 1u << 30 | 1u << 31;
  full.leaf7_ecx = 1u << 1 | 1u << 6;
  full.xcr0 = 0xe7;
  struct Case {
    const char* what;
    void (*change)(io::Cpu&);
    bool avx2, avx512;
  } cases[] = {
      {"everything", [](io::Cpu&) {}, true, true},
      {"no BMI2", [](io::Cpu& c) { c.leaf7_ebx &= ~(1u << 8); }, false, false},
      {"no BMI1", [](io::Cpu& c) { c.leaf7_ebx &= ~(1u << 3); }, false, false},
      {"no POPCNT", [](io::Cpu& c) { c.leaf1_ecx &= ~(1u << 23); }, false, false},
      {"no AVX2", [](io::Cpu& c) { c.leaf7_ebx &= ~(1u << 5); }, false, false},
      {"no VBMI2", [](io::Cpu& c) { c.leaf7_ecx &= ~(1u << 6); }, true, false},
      {"no IFMA", [](io::Cpu& c) { c.leaf7_ebx &= ~(1u << 21); }, true, false},
      {"no AVX-512VL", [](io::Cpu& c) { c.leaf7_ebx &= ~(1u << 31); }, true, false},
      {"zmm registers not saved", [](io::Cpu& c) { c.xcr0 = 0x7; }, true, false},
      {"upper zmm16-31 not saved", [](io::Cpu& c) { c.xcr0 = 0x67; }, true, false},
      {"ymm registers not saved", [](io::Cpu& c) { c.xcr0 = 0x3; }, false, false},
  };
  for (const Case& c : cases) {
    io::Cpu cpu = full;
    c.change(cpu);
    EXPECT_EQ(io::runs(cpu, IO_TARGET_AVX2), c.avx2) << c.what;
    EXPECT_EQ(io::runs(cpu, IO_TARGET_AVX512), c.avx512) << c.what;
    EXPECT_TRUE(io::runs(cpu, "sse2")) << c.what;
  }
  EXPECT_FALSE(io::runs(full, "avx2,frobnicate"));
}

// Each feature a target names, cleared alone, keeps the target from
// running: its bit as the processor manuals give it.
TEST(Isa, EachFeatureOfATargetIsChecked) {
  struct Bit {
    const char* name;
    uint32_t io::Cpu::*reg;
    unsigned bit;
  } bits[] = {
      {"sse3", &io::Cpu::leaf1_ecx, 0},       {"ssse3", &io::Cpu::leaf1_ecx, 9},
      {"sse4.1", &io::Cpu::leaf1_ecx, 19},    {"sse4.2", &io::Cpu::leaf1_ecx, 20},
      {"popcnt", &io::Cpu::leaf1_ecx, 23},    {"avx", &io::Cpu::leaf1_ecx, 28},
      {"bmi", &io::Cpu::leaf7_ebx, 3},        {"avx2", &io::Cpu::leaf7_ebx, 5},
      {"bmi2", &io::Cpu::leaf7_ebx, 8},       {"avx512f", &io::Cpu::leaf7_ebx, 16},
      {"avx512dq", &io::Cpu::leaf7_ebx, 17},  {"avx512ifma", &io::Cpu::leaf7_ebx, 21},
      {"avx512bw", &io::Cpu::leaf7_ebx, 30},  {"avx512vl", &io::Cpu::leaf7_ebx, 31},
      {"avx512vbmi", &io::Cpu::leaf7_ecx, 1}, {"avx512vbmi2", &io::Cpu::leaf7_ecx, 6},
  };
  io::Cpu full;
  full.leaf1_ecx = 1u << 27;  // OSXSAVE: the operating system uses XSAVE
  full.leaf1_edx = 1u << 26;  // SSE2
  full.xcr0 = 0xe7;
  for (const Bit& b : bits) full.*b.reg |= 1u << b.bit;
  ASSERT_TRUE(io::runs(full, IO_TARGET_AVX512));
  for (const char* target : {IO_TARGET_AVX2, IO_TARGET_AVX512}) {
    std::string names = std::string(",") + target + ",";
    for (const Bit& b : bits) {
      if (names.find(std::string(",") + b.name + ",") == std::string::npos) continue;
      io::Cpu cpu = full;
      cpu.*b.reg &= ~(1u << b.bit);
      EXPECT_FALSE(io::runs(cpu, target)) << "without " << b.name << ": " << target;
    }
  }
  // Without OSXSAVE, XCR0 says nothing: no register state beyond SSE's.
  io::Cpu no_xsave = full;
  no_xsave.leaf1_ecx &= ~(1u << 27);
  EXPECT_FALSE(io::runs(no_xsave, IO_TARGET_AVX2));
  EXPECT_FALSE(io::runs(no_xsave, IO_TARGET_AVX512));
  EXPECT_TRUE(io::runs(no_xsave, "sse2"));
}

// Which sets a machine runs follows from its kind: on arm64 the NEON set
// and no x86 one, on x86-64 SSE2 (part of every such processor) and never
// NEON. FILTERS_ISA naming a set of the other kind names a known set that
// this processor cannot run.
TEST(Isa, SetsOfTheOtherKindAreKnownButNotRun) {
  struct Case {
    io::Isa isa;
    bool runs;
  };
  std::vector<Case> cases = {{io::Isa::scalar, true}};
#if defined(IO_KERNELS_NEON)
  cases.insert(cases.end(), {{io::Isa::neon, true},
                             {io::Isa::sse2, false},
                             {io::Isa::avx2, false},
                             {io::Isa::avx512, false}});
#elif defined(__x86_64__)
  cases.insert(cases.end(), {{io::Isa::neon, false}, {io::Isa::sse2, true}});
#endif
  const char* was = std::getenv("FILTERS_ISA");
  std::string saved = was ? was : "";
  for (const Case& c : cases) {
    const char* name = io::isa_name(c.isa);
    EXPECT_EQ(io::supported(c.isa), c.runs) << name;
    setenv("FILTERS_ISA", name, 1);
    const char* named = nullptr;
    EXPECT_EQ(io::isa_setting(named), c.runs ? io::IsaSetting::ok : io::IsaSetting::unsupported)
        << name;
  }
  if (was) {
    setenv("FILTERS_ISA", saved.c_str(), 1);
  } else {
    unsetenv("FILTERS_ISA");
  }
}

}  // namespace
