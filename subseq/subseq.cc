// subseq: for each pair of words on standard input, a pattern and a text,
// writes "Yes" when the pattern is a subsequence of the text (the text
// with some bytes deleted, the rest in order) and "No" otherwise. Words are
// separated by whitespace (the bytes 9 to 13 and 32) and hold up to 999,999
// bytes each; any other byte, a zero byte included, belongs to its word.
// Stops quietly when the input ends where a new pair would begin.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "io/kernels.h"
#include "io/scan.h"
#include "io/stdio.h"
#include "subseq/help.h"

namespace {

// Two fixed word buffers, for words that are not whole in the input buffer.
// Words are kept with their lengths, so the last byte of each buffer is
// never needed.
constexpr size_t kBufferSize = 1000000;
constexpr size_t kMaxWord = kBufferSize - 1;
char pattern_copy[kBufferSize];
char text_copy[kBufferSize];

// Texts up to this long are matched with masks, each pattern byte's
// occurrences in the text as the bits of two words.
constexpr size_t kShortText = 128;

// is_subsequence for a text of at most kShortText bytes. With the masks
// made, a match is the lowest occurrence above the last one: a few
// instructions per pattern byte, and no branch on the text's bytes.
bool is_short_subsequence(std::string_view s, std::string_view t) {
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

// The greedy scan: each pattern byte is matched with its earliest
// occurrence in the text after the previous match, so the text is passed
// over once, left to right. Where pattern and text agree byte for byte the
// matches are taken a vector at a time; otherwise the next occurrence of
// the pattern byte is searched for.
bool is_subsequence(std::string_view s, std::string_view t) {
  if (s.size() > t.size()) return false;
  const char* p = s.data();
  const char* p_end = p + s.size();
  const char* rest = t.data();
  const char* t_end = rest + t.size();
  if (t.size() <= kShortText) return is_short_subsequence(s, t);
  const io::Kernels& k = io::kernels();
  while (p != p_end) {
    if (static_cast<size_t>(p_end - p) > static_cast<size_t>(t_end - rest)) return false;
    if (*rest == *p) {
      size_t same = k.common_prefix(p, rest, p_end - p);
      p += same;
      rest += same;
      continue;
    }
    rest = k.find_byte(rest + 1, t_end, *p);
    if (rest == t_end) return false;
  }
  return true;
}

// Reads one word of pair `pair`, copying it into `copy` unless it is whole
// in the buffer; false at the end of the input.
bool read_word(char* copy, std::string_view& word, uint64_t pair) {
  if (io::buffered_word(io::in, word)) return true;
  size_t length = 0;
  io::Scan result = io::scan_word(io::in, copy, kMaxWord, length);
  if (result == io::Scan::too_long) {
    io::fail("pair ", pair, ": word longer than ", kMaxWord, " bytes");
  }
  word = {copy, length};
  return result == io::Scan::ok;
}

}  // namespace

int main(int argc, char** argv) {
  cli::start(argc, argv, kHelp);
  std::string_view pattern;
  std::string_view text;
  for (uint64_t pair = 1; read_word(pattern_copy, pattern, pair); ++pair) {
    // Reading the text may refill the buffer under a pattern that stands
    // in it: then the pattern is copied first.
    if (!io::buffered_word(io::in, text)) {
      if (pattern.data() != pattern_copy) {
        std::memcpy(pattern_copy, pattern.data(), pattern.size());
        pattern = {pattern_copy, pattern.size()};
      }
      if (!read_word(text_copy, text, pair)) io::fail("pair ", pair, ": pattern without a text");
    }
    io::out.write(is_subsequence(pattern, text) ? "Yes\n" : "No\n");
    io::out.end_answer();
  }
  return io::finish();
}
