// arrangements: reads a count and then that many words, and writes for each
// word the number of distinct arrangements of its bytes,
// L! / (m1! * m2! * ...), as the numbered line "Data set <n>: <count>".
// Bytes are told apart by their exact unsigned code.

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "arrangements/count.h"
#include "arrangements/help.h"
#include "io/decimal.h"
#include "io/batch.h"
#include "io/scan.h"
#include "io/stdio.h"
#include "kernels/kernels.h"
#include "parallel/pipeline.h"

namespace {

using arrangements::kMaxWord;

// The start of the next line, "Data set <n>: ", with the case number
// counted up in its digits: quicker than forming them afresh each time.
class Heading {
 public:
  // The heading of case `number`.
  explicit Heading(uint64_t number) {
    char digits[24];
    auto n =
        static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    first_ = kDigitsEnd - n;
    std::memcpy(text_ + first_, digits, n);
    std::memcpy(text_ + first_ - 9, "Data set ", 9);
    std::memcpy(text_ + kDigitsEnd, ": ", 2);
  }
  // Moves on to the next case.
  void next() {
    size_t i = kDigitsEnd;
    while (i > first_ && text_[i - 1] == '9') text_[--i] = '0';
    if (i > first_) {
      ++text_[i - 1];
      return;
    }
    // One digit more: the words move one place to the left.
    --first_;
    text_[first_] = '1';
    std::memcpy(text_ + first_ - 9, "Data set ", 9);
  }
  // The heading, at most 32 bytes long, and 32 bytes that start with it:
  // copied whole, without a call.
  const char* text() const { return text_ + first_ - 9; }
  size_t size() const { return kDigitsEnd + 2 - (first_ - 9); }

 private:
  // Case numbers stay below 2^31: ten digits, ending at kDigitsEnd.
  static constexpr size_t kDigitsEnd = 9 + 10;
  char text_[kDigitsEnd + 2 + 32] = {};
  size_t first_;
};

// The answers, "Data set <n>: <count>", numbered from `first`.
class Lines {
 public:
  Lines(io::Output& out, uint64_t first) : out_(out), heading_(first) {}

  void write(double count) {
    char* line = out_.reserve(80);
    std::memcpy(line, heading_.text(), 32);
    char* p = line + heading_.size();
    // The next heading is made now, well before it is read: its digits
    // are written a byte at a time, and a read of all 32 bytes right after
    // would wait for them to reach the cache.
    heading_.next();
    p = digits(p, count);
    *p++ = '\n';
    out_.commit(p);
    out_.end_answer();
  }

 private:
  // Writes a count at `to` as printf("%.0f") does, and returns the end: a
  // whole number prints as its integer digits. Needs 48 bytes of room.
  char* digits(char* to, double count) {
    constexpr double k2to63 = 9223372036854775808.0;
    if (count < k2to63) {
      // Exact as an integer; most counts are below 2^32, where 32-bit
      // digits are quicker.
      auto whole = static_cast<uint64_t>(count);
      if (whole <= UINT32_MAX) return io::decimal::digits(to, static_cast<uint32_t>(whole));
      return io::decimal::digits(to, whole);
    }
    // The counts from 2^63 up with their digits, by the bits of the
    // double, one per slot: long words of few distinct bytes come back to
    // a few hundred counts, and finding one is quicker than forming its
    // digits. The digits come from the same call as in io::Output::fixed.
    // Words of at most 31 bytes stay below 2^113 (31! does, and the steps
    // never pass the double nearest to it), so 40 digits are plenty.
    auto bits = std::bit_cast<uint64_t>(count);
    Printed& slot = printed_[(bits * 0x9e3779b97f4a7c15) >> 56];
    if (slot.bits != bits) {
      slot.bits = bits;
      char* end = slot.digits + sizeof slot.digits;
      slot.length =
          std::to_chars(slot.digits, end, count, std::chars_format::fixed, 0).ptr - slot.digits;
    }
    std::memcpy(to, slot.digits, slot.length);
    return to + slot.length;
  }

  struct Printed {
    uint64_t bits = 0;  // 0 for none: no count from 2^63 up has these bits
    size_t length = 0;
    char digits[40];
  };
  io::Output& out_;
  Heading heading_;
  Printed printed_[256];
};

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
    Lines lines(out, first);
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
  cli::start(argc, argv, kHelp);
  int32_t count = io::read_count(io::in);
  parallel::run(Arrangements(), 1, count > 0 ? static_cast<uint64_t>(count) : 0);
  io::finish_batch(io::in, count);
  return io::finish();
}
