// arrangements: reads a count and then that many words, and writes for each
// word the number of distinct arrangements of its bytes,
// L! / (m1! * m2! * ...), as the numbered line "Data set <n>: <count>".
// Bytes are told apart by their exact unsigned code.

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "arrangements/help.h"
#include "io/decimal.h"
#include "io/scan.h"
#include "io/stdio.h"

namespace {

constexpr size_t kMaxWord = 31;

// Each double operation below must round to double once; a wider evaluation
// format would change the counts of long words.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must not be carried in a wider format");

// A whole number of at least 1 as odd * 2^twos.
struct Whole {
  uint64_t odd;
  int twos;
};
Whole split(double x) {
  uint64_t bits = std::bit_cast<uint64_t>(x);
  uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  int zeros = std::countr_zero(mantissa);
  return {mantissa >> zeros, static_cast<int>(bits >> 52) - 1075 + zeros};
}

// Whether fmod(product, divisor) is exactly 0.0. Both are whole numbers of
// at least 1 (the steps multiply whole numbers, and every double from 2^53
// up is whole), and fmod is exact, so that is whether divisor divides
// product: whether its factors of 2 are no more than those of product and
// its odd part divides the odd part of product. Both odd parts are at most
// 53 bits, so one integer remainder answers, where fmod would take a
// long division for products past 2^64.
bool divides(double divisor, double product) {
  Whole d = split(divisor);
  Whole p = split(product);
  return d.twos <= p.twos && p.odd % d.odd == 0;
}

// Up to this length the steps below form only whole numbers that a double
// holds exactly, so they end on the exact count, and that count, L! / (m1!
// m2! ...), fits in 64 bits.
constexpr size_t kExactLength = 20;

constexpr std::array<uint64_t, kExactLength + 1> factorials() {
  std::array<uint64_t, kExactLength + 1> table{};
  table[0] = 1;
  for (size_t i = 1; i <= kExactLength; ++i) table[i] = table[i - 1] * i;
  return table;
}

// The exact count in integers: L! over the product of the repeat entries
// (below), which is m1! m2! ..., so at most L! <= 20!, below 2^64. One
// division per word, as the steps below would take one per repeat.
uint64_t exact_count(const char* word, size_t length) {
  static constexpr auto kFactorials = factorials();
  uint8_t occurrences[256] = {};
  uint64_t repeats = 1;
  for (size_t i = 0; i < length; ++i) repeats *= ++occurrences[static_cast<unsigned char>(word[i])];
  return kFactorials[length] / repeats;
}

// The arrangement count of word[0 .. length) (at most kMaxWord bytes): L! built up as a running
// product, divided down by the repeat factors m! whenever the divisor gathered so far divides it
// exactly. Every step rounds to double in this order, so words of up to 22 bytes get the exact
// count and longer ones what these steps give (23 different bytes give the double nearest to 23!,
// 25 equal bytes give the double nearest to 25! rather than 1).
double test(const char* word, size_t length) {
  if (length <= kExactLength) return static_cast<double>(exact_count(word, length));
  uint8_t occurrences[256] = {};
  // A byte seen for the m-th time (m > 1) appends m, so the entries of a
  // byte occurring m times multiply to m!. At most L - 1 entries. (Each
  // byte writes the next entry and keeps it only if it repeats: the first
  // byte never does, so the writes stay below L - 1.)
  int repeats[kMaxWord - 1];
  int k = 0;
  for (size_t i = 0; i < length; ++i) {
    int seen = ++occurrences[static_cast<unsigned char>(word[i])];
    repeats[k] = seen;
    k += seen > 1;
  }
  // The steps below on integers, for as long as every value they form is
  // at most 2^53: a double holds each exactly then, so every double step
  // would be exact and give the same values. Integers skip the conversions
  // and take the remainder directly.
  constexpr uint64_t k2to53 = uint64_t{1} << 53;
  uint64_t whole_product = 1;
  uint64_t whole_divisor = 1;
  size_t i = 2;
  for (; i <= length; ++i) {
    uint64_t next_product = whole_product * i;
    uint64_t next_divisor = k > 0 ? whole_divisor * repeats[k - 1] : whole_divisor;
    if (next_product > k2to53 || next_divisor > k2to53) break;
    whole_product = next_product;
    whole_divisor = next_divisor;
    k -= k > 0;
    if (whole_divisor != 1 && whole_product % whole_divisor == 0) {
      whole_product /= whole_divisor;
      whole_divisor = 1;
    }
  }
  double product = static_cast<double>(whole_product);
  double divisor = static_cast<double>(whole_divisor);
  for (; i <= length; ++i) {
    product *= static_cast<double>(i);
    // The entries are folded in from the last one back, one per step, so
    // all of them are in by the last step.
    if (k > 0) divisor *= repeats[--k];
    // The remainder is exact, so the division only happens when it is
    // exact too.
    if (divisor != 1.0 && divides(divisor, product)) {
      product /= divisor;
      divisor = 1.0;
    }
  }
  return product;
}

// Writes a count at `to` as printf("%.0f") does, and returns the end: a
// whole number prints as its integer digits. Needs 48 bytes of room.
char* write_count(char* to, double count) {
  constexpr double k2to63 = 9223372036854775808.0;
  if (count < k2to63) {
    // Exact as an integer; most counts are below 2^32, where 32-bit digits
    // are quicker.
    auto whole = static_cast<uint64_t>(count);
    if (whole <= UINT32_MAX) return io::decimal::digits(to, static_cast<uint32_t>(whole));
    return io::decimal::digits(to, whole);
  }
  // The counts from 2^63 up with their digits, by the bits of the double,
  // one per slot: long words of few distinct bytes come back to a few
  // hundred counts, and finding one is quicker than forming its digits.
  // The digits come from the same call as in io::Output::fixed. Words of
  // at most 31 bytes stay below 2^113 (31! does, and the steps never pass
  // the double nearest to it), so 40 digits are plenty.
  struct Printed {
    uint64_t bits;  // 0 for none: no count from 2^63 up has these bits
    size_t length;
    char digits[40];
  };
  static Printed printed[256];
  auto bits = std::bit_cast<uint64_t>(count);
  Printed& slot = printed[(bits * 0x9e3779b97f4a7c15) >> 56];
  if (slot.bits != bits) {
    slot.bits = bits;
    char* end = slot.digits + sizeof slot.digits;
    slot.length =
        std::to_chars(slot.digits, end, count, std::chars_format::fixed, 0).ptr - slot.digits;
  }
  std::memcpy(to, slot.digits, slot.length);
  return to + slot.length;
}

// The case number as decimal digits, counted up in place: quicker than
// forming its digits afresh for every line.
class CaseNumber {
 public:
  // Adds one.
  void next() {
    size_t i = kDigits;
    while (i > first_ && digits_[i - 1] == '9') digits_[--i] = '0';
    if (i == first_) {
      digits_[--first_] = '1';
    } else {
      ++digits_[i - 1];
    }
  }
  std::string_view text() const { return {digits_ + first_, kDigits - first_}; }

 private:
  static constexpr size_t kDigits = 10;  // case numbers stay below 2^31
  char digits_[kDigits] = {};
  size_t first_ = kDigits;
};

// Reads word n, from where it stands in the buffer or into `copy`, or ends
// the program.
std::string_view read_word(int32_t n, char (&copy)[kMaxWord]) {
  std::string_view word;
  if (!io::buffered_word(io::in, word)) {
    size_t length = 0;
    io::Scan result = io::scan_word(io::in, copy, kMaxWord, length);
    if (result != io::Scan::ok && result != io::Scan::too_long) {
      io::fail_scan(io::in, result, "word ", n);
    }
    word = {copy, result == io::Scan::too_long ? kMaxWord + 1 : length};
  }
  if (word.size() > kMaxWord) io::fail("word ", n, ": longer than ", kMaxWord, " bytes");
  // A word read as a C string would end at a zero byte, and its count would
  // be that of a shorter word: such a word is refused instead.
  if (std::memchr(word.data(), '\0', word.size())) io::fail("word ", n, ": contains a zero byte");
  return word;
}

}  // namespace

int main(int argc, char** argv) {
  cli::start(argc, argv, kHelp);
  int32_t count = io::read_count(io::in);
  char copy[kMaxWord];
  CaseNumber number;
  for (int32_t n = 0; n < count;) {
    std::string_view word = read_word(++n, copy);
    number.next();
    // "Data set <n>: <count>", written in place.
    char* line = io::out.reserve(80);
    std::memcpy(line, "Data set ", 9);
    std::memcpy(line + 9, number.text().data(), number.text().size());
    char* p = line + 9 + number.text().size();
    std::memcpy(p, ": ", 2);
    p = write_count(p + 2, test(word.data(), word.size()));
    *p++ = '\n';
    io::out.commit(p);
    io::out.end_answer();
  }
  return io::finish();
}
