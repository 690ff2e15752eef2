// Buffered input without stdio, from standard input or from files named on
// the command line, read in order as one continuous input. read(2) fills a
// fixed block, but returns to the caller as soon as any bytes arrive: the
// buffer is never topped up while the caller could already work with what
// it has, so a program driven a line at a time answers each line at once.
// Before read(2) may block, pending output is flushed, and so it is before
// a fault in the input ends the program.
//
// The input knows where it is (the file and the line) without counting
// every byte as it goes: each block's line feeds are counted once, when
// the block is used up, and within the block only when asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "io/fail.h"
#include "io/source.h"

namespace io {

class Output;

class Input {
 public:
  static constexpr size_t kSize = 1 << 17;
  // Bytes past end() that a scanner may load along with the buffered ones
  // (whole vectors), as long as it makes no use of them.
  static constexpr size_t kSlack = 256;

  // Reads `fd` (named "-"). `before_read`, if given, is flushed before
  // every read(2) and before a fault is reported.
  Input(int fd, Output* before_read);
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Where a byte of the input comes from: the name of its file ("-" for
  // standard input) and its line, from 1.
  struct Position {
    const char* name;
    uint64_t line;
  };

  // An input of the bytes [begin, end) alone, which are part of a larger
  // input: `at` is where `begin` stands in it, and `line_start` whether
  // `begin` starts a line. Reads nothing; needs kSlack bytes after end that
  // a scanner may load. A fault in it is thrown as a Fault, for the one
  // who reads the larger input to report.
  Input(const char* begin, const char* end, Position at, bool line_start);

  // Reads these files instead, in order, "-" being standard input; none
  // means standard input. The names must outlive the Input. A file that
  // cannot be opened or read ends the program with "<program>: <name>:
  // <reason>" once the input before it has been answered.
  void open(const char* const* names, size_t count) {
    source_.open(names, count);
    if (count > 0) name_ = names[0];
  }

  // The source this input reads, for a reader that takes the input over
  // (take_buffered()) and hands it back (give_back()).
  Source& source() { return source_; }
  // Takes the bytes buffered and not yet taken: copies them to `to`
  // (which has room for kSize) and returns how many, with the position of
  // the first of them, whether it starts a line, and the file they come
  // from (counted from 1, as Source does; 0 before anything is read).
  size_t take_buffered(char* to, Position& at, bool& line_start, size_t& file);
  // Gives the input back: `bytes` (at most kSize of them) are the next
  // ones, standing at `at` in file `file`, after which reading goes on
  // from the source.
  void give_back(const char* bytes, size_t n, Position at, bool line_start, size_t file);

  // The next byte as 0..255, or -1 at the end of the input.
  int get() {
    if (pos_ == end_ && !refill()) return -1;
    return static_cast<unsigned char>(*pos_++);
  }
  // The next byte without taking it, or -1 at the end of the input.
  int peek() {
    if (pos_ == end_ && !refill()) return -1;
    return static_cast<unsigned char>(*pos_);
  }
  // Gives back the byte of the last get(), which must have returned one.
  void unget() { --pos_; }

  // The bytes buffered and not yet taken, for scanners that work a block at
  // a time; take them with advance().
  const char* begin() const { return pos_; }
  const char* end() const { return end_; }
  void advance(const char* to) { pos_ = buf_ + (to - buf_); }

  // Reads the next block once the buffer is used up. False at the end of
  // the input, which stays ended.
  bool refill();
  // How many blocks have been read: the bytes before begin() stay in the
  // buffer while this does not change.
  uint64_t blocks() const { return blocks_; }

  // Where the next byte comes from. At the end of the input, the last line
  // of the last file.
  Position position() const;

  // Ends the program for a fault in this input, placed where it stands:
  // flushes `before_read`, then "<program>: <file>:<line>: <message>",
  // exit status 1. An input of bytes in memory throws the Fault instead.
  [[noreturn]] void fail(const Message& message) const;

 private:
  // Flushes `before_read`, then dies with the message as it is.
  [[noreturn]] void stop(const Message& message) const;

  Source source_;
  Output* before_read_ = nullptr;
  bool in_memory_ = false;
  std::unique_ptr<char[]> storage_;
  char* buf_;
  // The file the buffered bytes came from (its name and its number), and
  // its line feeds before buf_.
  const char* name_ = "-";
  size_t buffered_file_ = 0;
  uint64_t lines_ = 0;
  bool last_was_line_feed_ = true;
  char* pos_;
  char* end_;
  bool ended_ = false;
  uint64_t blocks_ = 0;
};

// A fault found in an input of bytes in memory, with its place.
struct Fault {
  Message message;  // "<file>:<line>: <message>"
};

// A fault in `in`: in.fail() with the message made of the parts.
template <class... Parts>
[[noreturn]] void fail(const Input& in, const Parts&... parts) {
  Message message;
  (message << ... << parts);
  in.fail(message);
}

}  // namespace io
