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

// The greedy scan: each pattern byte is matched with its earliest
// occurrence in the text after the previous match, so the text is passed
// over once, left to right. Where the next match is near, bytes are
// compared one by one; a longer gap is left to memchr.
bool is_subsequence(std::string_view s, std::string_view t) {
  if (s.size() > t.size()) return false;
  const char* rest = t.data();
  const char* t_end = t.data() + t.size();
  for (char c : s) {
    // Text bytes beyond what the rest of the pattern can use are never
    // needed, but the scan ends at the first failed search anyway.
    const char* near = t_end - rest > 16 ? rest + 16 : t_end;
    while (rest != near && *rest != c) ++rest;
    if (rest == near) {
      rest =
          static_cast<const char*>(std::memchr(rest, static_cast<unsigned char>(c), t_end - rest));
      if (rest == nullptr) return false;
    }
    ++rest;
  }
  return true;
}

// The next word, as it stands in the input buffer when it is whole there
// (ended by whitespace before the end of the buffer); false, with only
// whitespace taken, when it is not.
bool buffered_word(std::string_view& word) {
  const io::Kernels& k = io::kernels();
  const char* p = k.skip_space(io::in.begin(), io::in.end());
  io::in.advance(p);
  const char* end = k.find_space(p, io::in.end());
  if (end == io::in.end()) return false;
  io::in.advance(end);
  word = {p, static_cast<size_t>(end - p)};
  return true;
}

// Reads one word of pair `pair`, copying it into `copy` unless it is whole
// in the buffer; false at the end of the input.
bool read_word(char* copy, std::string_view& word, uint64_t pair) {
  if (buffered_word(word)) return true;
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
    if (!buffered_word(text)) {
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
