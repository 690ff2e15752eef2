// Scanning in the manner of scanf's "%d" and "%s" and of whole-line
// reading, on an Input. Whitespace is exactly the bytes 9 to 13 and 32.
// The loops over whole blocks are the kernels (kernels.h); the bytewise
// paths here take what they leave: items that meet the end of a block, and
// unusual ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "io/fail.h"
#include "io/input.h"
#include "kernels/digits.h"

namespace io {

enum class Scan {
  ok,
  end,          // the input ended before the item began
  not_integer,  // "%d" met something that does not start an integer
  plus_alone,   // or a sign not followed by a digit, taken
  minus_alone,
  out_of_range,  // "%d" read an integer outside the signed 32-bit range
  too_long,      // a word or line does not fit its buffer
};

// What went wrong, for a message: "unexpected end of input", ...
const char* describe(Scan result);

using digits::is_space;

// Skips whitespace; returns the next byte without taking it, or -1 at the
// end of the input. This is also what whitespace in a format does.
int skip_space(Input& in);
// The same in [p, end): the first byte that is not whitespace, or end.
const char* past_space(const char* p, const char* end);

// Takes the '0' bytes from here on, eight at a time: the leading zeros an
// integer may be padded with, to any width. past_zeros: the same in
// [p, end), returning the first byte that is not '0' (or end).
void skip_zeros(Input& in);
const char* past_zeros(const char* p, const char* end);

// "%d": whitespace, then an optional sign directly followed by decimal
// digits. The byte after the digits stays in the input.
Scan scan_int(Input& in, int32_t& value);

// "%s": whitespace, then the longest run of non-whitespace bytes, which is
// copied to word[0 .. length). Words over `capacity` bytes are too_long.
// No terminator is written.
Scan scan_word(Input& in, char* word, size_t capacity, size_t& length);

// The next word where it stands in the buffer, if it is whole there (ended
// by whitespace before the end of the block): no copy. False, with only
// whitespace taken, where it is not; scan_word then reads it. The view
// holds until the input is next refilled.
bool buffered_word(Input& in, std::string_view& word);

// Whole-line reading: the bytes up to the next line feed, which stays in
// the input (so that a fault in the line is reported on its line; take it
// with end_line); a last line without one runs to the end of the input.
// Lines over `capacity` bytes are too_long. No terminator is written.
Scan scan_line(Input& in, char* line, size_t capacity, size_t& length);

// The longest list of integers a program takes, as a length followed by
// that many values: aboveavg's lists and swapcount's sequences.
constexpr int kMaxListLength = 1012;

// Up to `count` "%d" integers into values[0 ..): how many were read before
// the first that could not be, whose result is left in `result` (ok when
// all were read). Plain integers are taken a block at a time.
size_t scan_ints(Input& in, int32_t* values, size_t count, Scan& result);

// Up to `max` "%d" integers from the buffered block alone, in whole groups
// of `group`: never reads, and leaves whatever does not complete a group
// (or is not plain) in the input. For programs that check their integers a
// group at a time: with the block unchanged, in.advance() back to where it
// began and a second call for fewer groups places the input right after
// the group at fault.
size_t take_ints(Input& in, int32_t* values, size_t max, size_t group);

// take_ints with any of the kernels' integer scanners.
template <class Value>
size_t take_in_groups(Input& in, size_t (*scan)(const char*&, const char*, Value*, size_t),
                      Value* values, size_t max, size_t group) {
  const char* start = in.begin();
  const char* p = start;
  size_t n = scan(p, in.end(), values, max - max % group);
  if (n % group != 0) {
    // Rare (a block edge, an unusual integer): the incomplete group is
    // scanned again later.
    n -= n % group;
    p = start;
    scan(p, in.end(), values, n);
  }
  in.advance(p);
  return n;
}

// A byte found where something else was wanted, as a message says it:
// 'x' where it prints, "a blank", "a line end", "a tab", "a carriage
// return", "byte 0xef", or "the end of the input" for -1.
void describe_byte(Message& message, int c);

// The byte where `in` stands, found where something else was wanted, as
// describe_byte() says it, and what it begins where that is likely given
// by mistake: "byte 0xef (a UTF-8 byte-order mark)", "byte 0x1f
// (gzip-compressed data)". Otherwise, `with_token`, a printable byte in a
// longer run of bytes other than whitespace with that run: "'.' in
// '1.5'", cut short where it runs on for long ("...'...'..."). Looks on
// within the byte's file, reading if it must.
void describe_found(Message& message, Input& in, bool with_token);

// Ends the program for a scan of `in` that failed, placed where `in` stands
// (Input::fail): "<where...>: <what went wrong>", and where an integer was
// wanted, what was found instead: "not an integer: 'x'", "'.' in '1.5'",
// or "byte 0xef" for one that does not print (describe_found()).
[[noreturn]] void fail_scan(Input& in, Scan result, const Message& where);

template <class... Where>
[[noreturn]] void fail_scan(Input& in, Scan result, const Where&... where) {
  Message message;
  (message << ... << where);
  fail_scan(in, result, message);
}

// Takes the line feed that ends a line read by scan_line, if any.
inline void end_line(Input& in) {
  if (in.peek() == '\n') in.get();
}

// "%d" where an integer must follow: anything else ends the program with
// "<where...>: <what went wrong>".
template <class... Where>
int32_t expect_int(Input& in, const Where&... where) {
  int32_t value = 0;
  Scan result = scan_int(in, value);
  if (result != Scan::ok) fail_scan(in, result, where...);
  return value;
}

}  // namespace io
