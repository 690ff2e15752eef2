// The answer lines, "Data set <n>: <count>", written into an io::Output.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "io/output.h"
#include "kernels/decimal.h"

namespace arrangements {

// The start of each line, "Data set <n>: ", for the case numbers from the
// first on. Every byte is stored from a register, none loaded back: a load
// of bytes stored a moment before would wait until they reach the cache.
class Heading {
 public:
  explicit Heading(uint64_t number);

  // Writes the heading at `to` and returns its end. Needs 40 bytes.
  char* write(char* to) {
    std::memcpy(to, "Data set        ", 16);
    if (number_ < kEightDigits) [[likely]] {
      // The digits in order, the leading zeros shifted out.
      uint64_t digits = __builtin_bswap64(reversed_) >> (8 * (8 - length_));
      std::memcpy(to + 9, &digits, 8);
    } else {
      io::decimal::digits(to + 9, number_);
    }
    to += 9 + length_;
    std::memcpy(to, ": ", 2);
    if (++number_ == next_power_) ++length_, next_power_ *= 10;
    // One added to the digits: each byte plus 0xf6 carries into the next
    // exactly where its digit and the carry reach ten, which leaves the
    // digit in it; the bytes that did not carry take the 0xf6 back.
    uint64_t sum = reversed_ - 0x3030303030303030 + 0xf6f6f6f6f6f6f6f6 + 1;
    uint64_t kept = (sum >> 7) & 0x0101010101010101;
    reversed_ = sum - kept * 0xf6 + 0x3030303030303030;
    return to + 2;
  }

 private:
  // The numbers whose digits reversed_ holds.
  static constexpr uint64_t kEightDigits = 100000000;

  uint64_t number_;
  size_t length_ = 1;         // the digits of number_
  uint64_t next_power_ = 10;  // the first number with one digit more
  // The last eight digits of number_, the last one in the lowest byte.
  uint64_t reversed_ = 0;
};

// The ends of the lines, "<count>\n", by the bits of the double, one per
// slot. A count depends only on the word's length and on how often each
// of its bytes occurs, so words of up to 22 bytes have at most 4,508
// different counts (the partitions of 0 to 22), and long words of few
// distinct bytes come back to a few hundred: finding one is quicker than
// forming its digits.
class Printed {
 public:
  // The line end of `count` and its length; 48 bytes may be copied from
  // it. `count` is a whole number from 1 to below 2^113 (words of at most
  // 31 bytes stay below that, as 31! does, and the steps never pass the
  // double nearest to it): 35 digits at most.
  const char* find(double count, size_t& length) {
    auto bits = std::bit_cast<uint64_t>(count);
    Slot& slot = slots_[(bits * 0x9e3779b97f4a7c15) >> (64 - kSlotBits)];
    if (slot.bits != bits) [[unlikely]]
      fill(slot, bits, count);
    length = slot.length;
    return slot.text;
  }

  // The table of the calling thread, made at its first call (its pages
  // are touched only as slots fill).
  static Printed& for_this_thread();

 private:
  static constexpr int kSlotBits = 12;
  struct Slot {
    uint64_t bits;  // 0 for none: no count is 0
    size_t length;
    char text[48];
  };

  static void fill(Slot& slot, uint64_t bits, double count);

  Slot slots_[1 << kSlotBits];
};

// The lines of the counts, numbered from `first`.
class Lines {
 public:
  Lines(io::Output& out, uint64_t first) : out_(out), heading_(first) {}

  void write(double count) {
    char* p = heading_.write(out_.reserve(40 + 48));
    size_t length;
    std::memcpy(p, printed_.find(count, length), 48);
    out_.commit(p + length);
    out_.end_answer();
  }

 private:
  io::Output& out_;
  Heading heading_;
  Printed& printed_ = Printed::for_this_thread();
};

}  // namespace arrangements
