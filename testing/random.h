// Reproducible numbers for generated inputs: the same on every platform
// and with every standard library, unlike the distributions of <random>,
// so that a generated input that fails once fails on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace testing_run {

// splitmix64: tiny and fast. The modulo bias of below() and between() is
// far too small to matter for test inputs.
class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n); 0, taking no number, when n is 0.
  uint64_t below(uint64_t n) { return n == 0 ? 0 : next() % n; }
  // Uniform in [lo, hi], the whole 64-bit range included.
  int64_t between(int64_t lo, int64_t hi) {
    uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;
    uint64_t offset = span == 0 ? next() : next() % span;
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + offset);
  }
  bool chance(int percent) { return between(1, 100) <= percent; }
  template <class T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(N)];
  }

 private:
  uint64_t state_;
};

// FNV-1a of the bytes, from the usual offset basis or from `basis` (a seed
// that the bytes are to be mixed into).
constexpr uint64_t fnv1a(std::string_view bytes, uint64_t basis = 14695981039346656037u) {
  uint64_t hash = basis;
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return hash;
}

}  // namespace testing_run
