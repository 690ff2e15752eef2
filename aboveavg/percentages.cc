#include "aboveavg/percentages.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace aboveavg {
namespace {

// The answer as it is made: the percentage a float, that float printed.
void format(io::Output& out, size_t above, int n) {
  float percentage = static_cast<float>(static_cast<double>(above) / n * 100);
  out.fixed(static_cast<double>(percentage), 3);
  out.write("%\n");
}

// An answer's bytes, "100.000%\n" at the longest.
struct Answer {
  char bytes[15];
  uint8_t length;
};

class Remembered {
 public:
  const Answer& get(size_t above, int n) {
    if (!made_[n].load(std::memory_order_acquire)) make(n);
    return answers_[first(n) + above];
  }

 private:
  // Where the answers of lists of n values begin: after those of every
  // shorter length, n + 1 of them for n values.
  static size_t first(int n) { return static_cast<size_t>(n) * (n + 1) / 2; }

  void make(int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (made_[n].load(std::memory_order_relaxed)) return;
    io::Output out;
    for (int above = 0; above <= n; ++above) {
      Answer& a = answers_[first(n) + static_cast<size_t>(above)];
      out.clear();
      format(out, static_cast<size_t>(above), n);
      std::memcpy(a.bytes, out.contents().data(), out.contents().size());
      a.length = static_cast<uint8_t>(out.contents().size());
    }
    made_[n].store(true, std::memory_order_release);
  }

  std::mutex mutex_;
  std::array<std::atomic<bool>, kRemembered + 1> made_{};
  std::array<Answer, (kRemembered + 1) * (kRemembered + 2) / 2> answers_{};
};

}  // namespace

void write_percentage(io::Output& out, size_t above, int n) {
  if (n <= kRemembered) {
    static Remembered remembered;
    const Answer& a = remembered.get(above, n);
    char* to = out.reserve(sizeof a.bytes);
    std::memcpy(to, a.bytes, sizeof a.bytes);
    out.commit(to + a.length);
    return;
  }
  format(out, above, n);
}

}  // namespace aboveavg
