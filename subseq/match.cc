#include "subseq/match.h"

#include <cstdint>
#include <cstring>

#include "kernels/isa.h"
#include "kernels/kernels.h"

namespace subseq {

// With the masks of where each pattern byte occurs in the text made, a
// match is the lowest occurrence above the last one: a few instructions per
// pattern byte, and no branch on the text's bytes.
bool detail::short_portable(std::string_view s, std::string_view t) {
  alignas(64) char window[kShortText];
  std::memcpy(window, t.data(), t.size());
  uint64_t masks[2 * kShortText];
  size_t words = t.size() <= 64 ? 1 : 2;
  io::kernels().match_masks(window, words, s.data(), s.size(), masks);
  // The text positions after the last match; those past the text were
  // never there. (A shift by 64 is avoided: it is undefined.)
  auto below = [](size_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; };
  uint64_t free_low = below(t.size());
  uint64_t free_high = t.size() > 64 ? below(t.size() - 64) : 0;
  for (size_t j = 0; j < s.size(); ++j) {
    uint64_t low = masks[words * j] & free_low;
    if (low) {
      // Everything above the lowest match stays free.
      free_low &= ~((low & -low) * 2 - 1);
      continue;
    }
    uint64_t high = words == 2 ? masks[2 * j + 1] & free_high : 0;
    if (!high) return false;
    free_low = 0;
    free_high &= ~((high & -high) * 2 - 1);
  }
  return true;
}

// Where pattern and text agree byte for byte the matches are taken a
// vector at a time; otherwise the next occurrence of the pattern byte is
// searched for.
size_t match_on(std::string_view s, size_t matched, const char* t, const char* t_end) {
  const char* p = s.data() + matched;
  const char* p_end = s.data() + s.size();
  const io::Kernels& k = io::kernels();
  while (p != p_end && t != t_end) {
    if (*t == *p) {
      size_t n = static_cast<size_t>(p_end - p) < static_cast<size_t>(t_end - t)
                     ? static_cast<size_t>(p_end - p)
                     : static_cast<size_t>(t_end - t);
      size_t same = k.common_prefix(p, t, n);
      p += same;
      t += same;
      continue;
    }
    t = k.find_byte(t + 1, t_end, *p);
  }
  return static_cast<size_t>(p - s.data());
}

bool is_subsequence(std::string_view s, std::string_view t) {
  if (s.size() > t.size()) return false;
  if (t.size() <= kShortText) {
    static const auto way =
        io::isa() >= io::Isa::avx512 ? detail::short_avx512 : detail::short_portable;
    return way(s, t);
  }
  return match_on(s, 0, t.data(), t.data() + t.size()) == s.size();
}

}  // namespace subseq
