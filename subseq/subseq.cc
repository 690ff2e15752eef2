// subseq: for each pair of words on standard input, a pattern and a text,
// writes "Yes" when the pattern is a subsequence of the text (the text
// with some bytes deleted, the rest in order) and "No" otherwise. Words are
// separated by whitespace (the bytes 9 to 13 and 32) and hold up to 999,999
// bytes each; any other byte, a zero byte included, belongs to its word.
// Stops quietly when the input ends where a new pair would begin.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "io/scan.h"
#include "io/stdio.h"
#include "kernels/kernels.h"
#include "parallel/pipeline.h"
#include "parallel/split.h"
#include "subseq/help.h"
#include "subseq/match.h"

namespace {

// Words hold up to 999,999 bytes.
constexpr size_t kMaxWord = 999999;

// The pattern of a pair, and a buffer for it when it is not whole in the
// input's buffer (made when first needed).
class Pattern {
 public:
  std::string_view word;

  // Reads the pattern of pair `pair`, copying it unless it is whole in the
  // buffer; false at the end of the input.
  bool read(io::Input& in, uint64_t pair) {
    if (io::buffered_word(in, word)) return true;
    size_t length = 0;
    io::Scan result = io::scan_word(in, copy(), kMaxWord, length);
    if (result == io::Scan::too_long) {
      io::fail(in, "pair ", pair, ": word longer than ", kMaxWord, " bytes");
    }
    word = {copy(), length};
    return result == io::Scan::ok;
  }

  // Keeps the pattern where a refill of the input buffer cannot reach it.
  void keep() {
    if (word.data() == copy()) return;
    std::memcpy(copy(), word.data(), word.size());
    word = {copy(), word.size()};
  }

 private:
  // One buffer a thread for the whole run: where long pairs are answered a
  // few at a time, a fresh megabyte for each answer would be faulted in
  // page by page again.
  static char* copy() {
    thread_local std::unique_ptr<char[]> buffer;
    if (!buffer) buffer.reset(new char[kMaxWord]);
    return buffer.get();
  }
};

// "Yes\n" or "No\n" at `to`, four bytes stored whichever it is (no
// branch on the answer); returns the end.
char* answer_at(char* to, bool yes) {
  static constexpr char kAnswers[2][4] = {{'N', 'o', '\n', '\n'}, {'Y', 'e', 's', '\n'}};
  std::memcpy(to, kAnswers[yes], 4);
  return to + 3 + yes;
}

void answer_one(io::Output& out, bool yes) {
  out.commit(answer_at(out.reserve(4), yes));
  out.end_answer();
}

// Answers a pair whose text is not whole in the buffer: the text is
// matched where it stands, block by block, as it is read.
void answer_streamed(io::Input& in, io::Output& out, Pattern& pattern, uint64_t pair) {
  pattern.keep();
  if (io::skip_space(in) < 0) io::fail(in, "pair ", pair, ": pattern without a text");
  const io::Kernels& k = io::kernels();
  size_t matched = 0;
  size_t length = 0;
  for (;;) {
    const char* p = in.begin();
    const char* word_end = k.find_space(p, in.end());
    length += static_cast<size_t>(word_end - p);
    if (length > kMaxWord) io::fail(in, "pair ", pair, ": word longer than ", kMaxWord, " bytes");
    matched = subseq::match_on(pattern.word, matched, p, word_end);
    in.advance(word_end);
    if (word_end != in.end() || !in.refill()) break;
  }
  answer_one(out, matched == pattern.word.size());
}

class Subseq final : public parallel::Program {
 public:
  uint64_t answer(io::Input& in, io::Output& out, uint64_t first, uint64_t count) const override {
    const io::Kernels& k = io::kernels();
    // Pairs whole in the buffer are answered a batch at a time, where they
    // stand (one at a time when each answer is to go out at once).
    const uint64_t batch = out.line_buffered() ? 1 : 256;
    uint32_t starts[2 * 256 + io::kWordSlack], ends[2 * 256 + io::kWordSlack];
    Pattern pattern;
    uint64_t pair = first;
    while (pair - first < count) {
      const char* base = in.begin();
      const char* p = base;
      size_t words = 2 * std::min(batch, count - (pair - first));
      size_t pairs = k.take_words(p, in.end(), starts, ends, words) / 2;
      if (pairs > 0) {
        in.advance(base + ends[2 * pairs - 1]);
        char* to = out.reserve(4 * pairs);
        for (size_t i = 0; i < pairs; ++i) {
          std::string_view s(base + starts[2 * i], ends[2 * i] - starts[2 * i]);
          std::string_view t(base + starts[2 * i + 1], ends[2 * i + 1] - starts[2 * i + 1]);
          to = answer_at(to, subseq::is_subsequence(s, t));
        }
        out.commit(to);
        out.end_answer();
        pair += pairs;
        continue;
      }
      // A pair not whole in the buffer, or a pattern longer than a block.
      if (!pattern.read(in, pair)) break;
      std::string_view text;
      if (io::buffered_word(in, text)) {
        answer_one(out, subseq::is_subsequence(pattern.word, text));
      } else {
        answer_streamed(in, out, pattern, pair);
      }
      ++pair;
    }
    return pair - first;
  }

  // A pair is two words.
  uint64_t split(const char*& p, const char* end, uint64_t n, bool&) const override {
    return parallel::split_pairs(p, end, n, io::kernels().skip_words,
                                 [](const char* begin, const char* word_end) {
                                   while (word_end != begin && !io::is_space(word_end[-1])) {
                                     --word_end;
                                   }
                                   return word_end;
                                 });
  }

  size_t answer_size() const override { return sizeof "Yes\n" - 1; }
};

}  // namespace

int main(int argc, char** argv) {
  parallel::Settings settings = cli::start(argc, argv, kHelp);
  parallel::run(Subseq(), settings, 1, parallel::kUntilTheEnd);
  return io::finish();
}
