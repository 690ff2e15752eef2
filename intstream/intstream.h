// Integers on a byte stream, as barter and cubesum read and write them.
//
// A number is: whitespace (bytes 9 to 13 and 32), at most one '+' or '-'
// which may itself be followed by whitespace, then the longest run of
// decimal digits. The digits accumulate modulo 2^64 with no overflow check
// and a minus negates modulo 2^64, so the signed entry takes the 64 bits as
// two's complement. The byte after the digits stays in the input.
//
// A read fails at the end of the input, or where a number cannot begin;
// the failure is sticky: every later read fails without consuming anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "io/input.h"
#include "io/output.h"

namespace intstream {

class Reader {
 public:
  explicit Reader(io::Input& in) : in_(in) {}

  // On failure the destination keeps its value.
  bool read(int64_t& value);
  bool read(uint64_t& value);

  // Up to `max` numbers into values[0 ..), as many as the buffered input
  // holds whole (at least one, reading more input if it must); 0 once a
  // read fails.
  size_t read(uint64_t* values, size_t max);

  // Up to `max` numbers from the buffered block alone, in whole groups of
  // `group`: never reads, never fails, and leaves whatever does not
  // complete a group in the input. With the block unchanged, moving the
  // input back to where it stood and taking fewer groups places it right
  // after the group at fault.
  size_t take(uint64_t* values, size_t max, size_t group);

  // After a failed read: where it stopped before the end of the input (a
  // byte where a number cannot begin, perhaps after a sign, or a sign at
  // the end), a note that says so where the input stands, `where` first:
  // "<where>stopped at 'x': not a number; the rest is not read", and a
  // note for each FILE after it ("<name>: not read: the reading stopped in
  // <file>"). Nothing at the end of the input.
  void note_stop(std::string_view where) const;
  // Whether the failed read stopped before the end of the input.
  bool stopped_early() const { return stop_ != Stop::end; }

 private:
  bool read_bits(uint64_t& bits);

  io::Input& in_;
  bool failed_ = false;
  // Why the read failed: the input ended, or a byte stopped it, or a sign
  // with nothing after it; the byte and the sign.
  enum class Stop { end, byte, sign_then_byte, sign_then_end } stop_ = Stop::end;
  int stop_byte_ = -1;
  char stop_sign_ = 0;
};

// Writes one value in decimal and a line feed per answer. Answers collect
// in the output buffer and are delivered before the program next waits for
// input, when the buffer fills, and at the end.
class Writer {
 public:
  explicit Writer(io::Output& out) : out_(out) {}

  void write(int64_t value) { line(value); }
  void write(uint64_t value) { line(value); }
  // Writes values[0 .. n), taken as signed (two's complement) or not.
  void write(const uint64_t* values, size_t n, bool as_signed);

 private:
  template <class Int>
  void line(Int value) {
    out_.integer(value);
    out_.put('\n');
    out_.end_answer();
  }

  io::Output& out_;
};

}  // namespace intstream
