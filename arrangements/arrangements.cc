// arrangements: reads a count and then that many words, and writes for each
// word the number of distinct arrangements of its bytes,
// L! / (m1! * m2! * ...), as the numbered line "Data set <n>: <count>".
// Bytes are told apart by their exact unsigned code.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "arrangements/count.h"
#include "arrangements/help.h"
#include "arrangements/lines.h"
#include "io/batch.h"
#include "io/scan.h"
#include "io/stdio.h"
#include "kernels/kernels.h"
#include "parallel/pipeline.h"

namespace {

using arrangements::kMaxWord;

// What is wrong with word n, if anything: the program ends with it.
void check(const io::Input& in, uint64_t n, std::string_view word) {
  if (word.size() > kMaxWord) io::fail(in, "word ", n, ": longer than ", kMaxWord, " bytes");
  // A word read as a C string would end at a zero byte, and its count would
  // be that of a shorter word: such a word is refused instead.
  if (std::memchr(word.data(), '\0', word.size())) {
    io::fail(in, "word ", n, ": contains a zero byte");
  }
}

// Reads word n into `copy` when it is not whole in the buffer, or ends
// the program.
std::string_view read_word(io::Input& in, uint64_t n, char (&copy)[kMaxWord]) {
  size_t length = 0;
  io::Scan result = io::scan_word(in, copy, kMaxWord, length);
  if (result != io::Scan::ok && result != io::Scan::too_long) io::fail_scan(in, result, "word ", n);
  std::string_view word = {copy, result == io::Scan::too_long ? kMaxWord + 1 : length};
  check(in, n, word);
  return word;
}

class Arrangements final : public parallel::Program {
 public:
  // Words are counted a batch at a time, from where they stand in the
  // buffer; one that is not whole there is read alone.
  uint64_t answer(io::Input& in, io::Output& out, uint64_t first, uint64_t count) const override {
    constexpr size_t kBatch = 512;
    uint32_t starts[kBatch + io::kWordSlack], ends[kBatch + io::kWordSlack];
    std::string_view words[kBatch];
    double counts[kBatch];
    char copy[kMaxWord];
    arrangements::Lines lines(out, first);
    auto answer_words = [&](size_t n) {
      arrangements::count(words, n, counts);
      for (size_t i = 0; i < n; ++i) lines.write(counts[i]);
    };
    const io::Kernels& k = io::kernels();
    for (uint64_t done = 0; done < count;) {
      const char* base = in.begin();
      const char* p = base;
      size_t n = k.take_words(p, in.end(), starts, ends, std::min<uint64_t>(kBatch, count - done));
      if (n == 0) {
        words[0] = read_word(in, first + done, copy);
        answer_words(1);
        ++done;
        continue;
      }
      for (size_t i = 0; i < n; ++i) words[i] = {base + starts[i], ends[i] - starts[i]};
      // A word too long, or holding a zero byte, ends the program once the
      // words before it are answered, with the input right after it.
      size_t good = 0;
      while (good < n && words[good].size() <= kMaxWord) ++good;
      const char* zero = k.find_byte(base, base + (good ? ends[good - 1] : 0), '\0');
      if (zero != base + (good ? ends[good - 1] : 0)) {
        good = std::upper_bound(ends, ends + good, static_cast<uint32_t>(zero - base)) - ends;
      }
      if (good < n) {
        answer_words(good);
        in.advance(base + ends[good]);
        check(in, first + done + good, words[good]);
      }
      in.advance(p);
      answer_words(n);
      done += n;
    }
    return count;
  }

  uint64_t split(const char*& p, const char* end, uint64_t n, bool&) const override {
    return io::kernels().skip_words(p, end, n);
  }

  // "Data set ", ten digits, ": ", a count below 2^113 (35 digits).
  size_t answer_size() const override { return 9 + 10 + 2 + 35 + 1; }
};

}  // namespace

int main(int argc, char** argv) {
  parallel::Settings settings = cli::start(argc, argv, kHelp);
  int32_t count = io::read_count(io::in);
  parallel::run(Arrangements(), settings, 1, count > 0 ? static_cast<uint64_t>(count) : 0);
  io::finish_batch(io::in, count);
  return io::finish();
}
