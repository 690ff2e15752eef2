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
#include "subseq/match.h"

namespace {

// The pattern when it is not whole in the buffer. Words are kept with their
// lengths, so the last byte of the buffer is never needed.
constexpr size_t kBufferSize = 1000000;
constexpr size_t kMaxWord = kBufferSize - 1;
char pattern_copy[kBufferSize];

void answer(bool yes) {
  io::out.write(yes ? "Yes\n" : "No\n");
  io::out.end_answer();
}

// Reads the pattern of pair `pair`, copying it into pattern_copy unless it
// is whole in the buffer; false at the end of the input.
bool read_pattern(std::string_view& word, uint64_t pair) {
  if (io::buffered_word(io::in, word)) return true;
  size_t length = 0;
  io::Scan result = io::scan_word(io::in, pattern_copy, kMaxWord, length);
  if (result == io::Scan::too_long) {
    io::fail("pair ", pair, ": word longer than ", kMaxWord, " bytes");
  }
  word = {pattern_copy, length};
  return result == io::Scan::ok;
}

// Answers a pair whose text is not whole in the buffer: the text is
// matched where it stands, block by block, as it is read.
void answer_streamed(std::string_view pattern, uint64_t pair) {
  // Reading the text refills the buffer under a pattern that stands in it.
  if (pattern.data() != pattern_copy) {
    std::memcpy(pattern_copy, pattern.data(), pattern.size());
    pattern = {pattern_copy, pattern.size()};
  }
  if (io::skip_space(io::in) < 0) io::fail("pair ", pair, ": pattern without a text");
  const io::Kernels& k = io::kernels();
  size_t matched = 0;
  size_t length = 0;
  for (;;) {
    const char* p = io::in.begin();
    const char* word_end = k.find_space(p, io::in.end());
    length += static_cast<size_t>(word_end - p);
    if (length > kMaxWord) io::fail("pair ", pair, ": word longer than ", kMaxWord, " bytes");
    matched = subseq::match_on(pattern, matched, p, word_end);
    io::in.advance(word_end);
    if (word_end != io::in.end() || !io::in.refill()) break;
  }
  answer(matched == pattern.size());
}

}  // namespace

int main(int argc, char** argv) {
  cli::start(argc, argv, kHelp);
  const io::Kernels& k = io::kernels();
  // Pairs whole in the buffer are answered a batch at a time, where they
  // stand (one at a time when each answer is to go out at once).
  const size_t batch = io::out.line_buffered() ? 1 : 256;
  uint32_t starts[2 * 256 + io::kWordSlack], ends[2 * 256 + io::kWordSlack];
  for (uint64_t pair = 1;;) {
    const char* base = io::in.begin();
    const char* p = base;
    size_t pairs = k.take_words(p, io::in.end(), starts, ends, 2 * batch) / 2;
    if (pairs > 0) {
      io::in.advance(base + ends[2 * pairs - 1]);
      for (size_t i = 0; i < pairs; ++i) {
        std::string_view pattern(base + starts[2 * i], ends[2 * i] - starts[2 * i]);
        std::string_view text(base + starts[2 * i + 1], ends[2 * i + 1] - starts[2 * i + 1]);
        answer(subseq::is_subsequence(pattern, text));
      }
      pair += pairs;
      continue;
    }
    // A pair not whole in the buffer, or a pattern longer than a block.
    std::string_view pattern;
    if (!read_pattern(pattern, pair)) break;
    std::string_view text;
    if (io::buffered_word(io::in, text)) {
      answer(subseq::is_subsequence(pattern, text));
    } else {
      answer_streamed(pattern, pair);
    }
    ++pair;
  }
  return io::finish();
}
