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

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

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

  // Once the program has read what it reads: where the reading met a
  // file that fails, ends the program with that failure.
  void finish_reading() const;

  // After the last instance of a counted batch (finish_reading() first):
  // every FILE operand not read is opened all the same, without reading
  // it, and one that cannot be opened (or is a directory) ends the program
  // as reading it would. Returns those that may hold bytes (all but the
  // regular files with none).
  std::vector<const char*> open_the_rest();
  // Whether, in a regular file, a byte other than whitespace comes after
  // where the input stands, before the end of that file: reads on within
  // it until one does, and stands there. False for other files: a pipe or
  // a terminal is not read on, since its writer may never end it.
  bool more_in_this_file();
  // The name of the file being read.
  const char* reading() const { return source_.name(); }

  // Reads these files instead, in order, "-" being standard input; none
  // means standard input. The names must outlive the Input. A file that
  // cannot be opened or read ends the input where it stands, as if the
  // files were joined by cat: what the input before it completes is
  // answered, and then, instead of whatever the program would say at the
  // end of its input, the program ends with "<program>: <name>: <reason>"
  // (finish_reading(), fail(), note()).
  void open(const char* const* names, size_t count) {
    source_.open(names, count);
    if (count > 0) name_ = names[0];
  }

  // For a reader that hands pieces of the input to others (the pipeline):
  //
  // Reads once more after the bytes buffered, from the file they come from,
  // until the buffer holds `limit` bytes (at most kSize): how many bytes
  // came, 0 at the end of that file, -1 when it cannot be read (the input
  // then ends where the next refill() is wanted).
  ssize_t read_more(size_t limit);
  // Moves on to the next file, once every byte buffered has been taken:
  // false at the end of the input.
  bool next_file();
  // Whether the next read would wait for bytes that are not there yet.
  bool would_wait() const { return !failed_ && source_.would_wait(); }
  // Whether the next read takes bytes of a regular file that has some
  // left: it cannot wait, nor open another file.
  bool next_read_cannot_wait();

  // For a reader that answers into memory while others write the output
  // (the pipeline): told before each read instead of flushing the output
  // (nullptr: the output is flushed again).
  class Watcher {
   public:
    virtual void before_read() = 0;

   protected:
    ~Watcher() = default;
  };
  void watch_reads(Watcher* watcher) { watcher_ = watcher; }
  // And meanwhile a fault or a note is thrown as a Fault, as an input of
  // bytes in memory throws it, for the one who writes the output to report
  // in its turn.
  void throw_faults(bool on) { throwing_ = on; }
  // How many bytes of the input have been taken so far.
  uint64_t taken() const { return offset_ + static_cast<uint64_t>(pos_ - buf_); }

  // The bytes [begin(), to), handed over with where they stand.
  struct Piece {
    const char* begin;
    const char* end;
    Position at;
    bool line_start;  // whether `begin` starts a line
  };
  // The file the bytes buffered come from, where other threads may read
  // ahead of the input with pread (Source::Seekable): false where it is
  // not a regular file, or the bytes buffered end another file.
  bool seekable(Source::Seekable& s);
  // The bytes left of the file being read, buffered or not, where it is a
  // regular file: false where that is not known.
  bool left_in_file(uint64_t& n);
  // The room a buffer needs before the bytes joined to the input (join()).
  static constexpr size_t kFront = size_t{16} << 10;
  // Adds n bytes of that file to the bytes buffered, read ahead into
  // `buffer` at `data` from offset `from` of file `file` (as seekable()
  // gave them), with room for the bytes buffered before them (at least
  // kFront) and kSlack after: the input goes on in `buffer`, and gives its
  // own buffer back in exchange. False, with nothing done, where they are
  // not the bytes that come next or the bytes buffered do not fit.
  bool join(char*& buffer, char* data, size_t n, size_t file, uint64_t from);

  // Once no one uses the buffers handed over any more: the bytes buffered
  // move back into the buffer the input was made with, which whoever it
  // was handed to no longer uses.
  void own_buffer_again();

  // Hands the bytes [begin(), to) over in the buffer they are in: the
  // input takes `buffer` (kSize + kSlack bytes, which must outlive it) in
  // exchange, with the bytes from `to` on moved to its front. Returns the
  // piece, now in the buffer given back in `buffer`.
  Piece hand_over(const char* to, char*& buffer);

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

  // For a message about the bytes where the input stands: the bytes taken
  // just before, within their file, at most kBehind of them, copied to
  // `to`; and the bytes from where it stands, at most n (up to kSize),
  // read on within their file where fewer are buffered (the output
  // flushed first), as many as there are before its end. Neither takes a
  // byte; the view holds until the input is next read.
  static constexpr size_t kBehind = 16;
  size_t behind(char* to) const;
  std::string_view ahead(size_t n);

  // Ends the program for a fault in this input, placed where it stands:
  // flushes `before_read`, then "<program>: <file>:<line>: <message>",
  // exit status 1. An input of bytes in memory throws the Fault instead.
  // Where the input was cut short by a file that fails, that failure is
  // reported instead (see open()).
  [[noreturn]] void fail(const Message& message) const;
  // Says something about the input where it stands, in the same form,
  // once the output before it is flushed; the program goes on (status 0).
  // An input of bytes in memory throws it as a Fault, marked a note. As
  // fail() where the input was cut short by a file that fails. With
  // `rest_unread`, the note ends the reading before the end of the input:
  // each FILE named after the one it stands in then has a note of its own,
  // "<name>: not read: the reading stopped in <file>".
  void note(const Message& message, bool rest_unread = false) const;
  // Says a note found in a piece of this input, as note() would have.
  void pass_on(const struct Fault& note) const;
  // Says something not placed in the input ("<program>: <message>") once
  // the output before it is flushed; the program goes on.
  void say(const Message& message) const;

 private:
  // Flushes `before_read`, then dies with the message as it is (throws it
  // as a Fault where told to throw faults).
  [[noreturn]] void stop(const Message& message) const;
  // Before a read: the watcher, or else the output flushed.
  void before_reading() const;
  // "<message>" after "<file>:<line>: ", where the input stands.
  Message placed(const Message& message) const;
  // The notes of the FILEs named after `stopped_in`, not read.
  void name_unread(const char* stopped_in) const;

  // Positions start again at the first bytes of a file.
  void started_file(size_t file, const char* name);
  // The bytes [from, to), of the file being read, are taken and leave the
  // buffer: its last ones are kept for behind().
  void keep_behind(const char* from, const char* to);

  Source source_;
  Output* before_read_ = nullptr;
  // Why the source could not be read, and whether the reading has met it:
  // the input ended there for the program.
  Message failure_;
  bool failed_ = false;
  bool reached_failure_ = false;
  bool in_memory_ = false;
  bool throwing_ = false;
  Watcher* watcher_ = nullptr;
  std::unique_ptr<char[]> storage_;
  char* base_;  // the buffer in use: kSize + kSlack bytes
  char* buf_;   // where its bytes begin
  // The file the buffered bytes came from (its name and its number), and
  // its line feeds before buf_.
  const char* name_ = "-";
  size_t buffered_file_ = 0;
  uint64_t lines_ = 0;
  bool last_was_line_feed_ = true;
  char behind_[kBehind];  // the last bytes of that file before buf_
  size_t behind_length_ = 0;
  uint64_t offset_ = 0;  // the bytes of the input before buf_
  char* pos_;
  char* end_;
  bool ended_ = false;
  uint64_t blocks_ = 0;
};

// A fault found in an input of bytes in memory, with its place.
struct Fault {
  Message message;  // "<file>:<line>: <message>"
  // A note (Input::note()) rather than a fault: it stops the program, but
  // does not change its exit status.
  bool note = false;
  // For a note that ends the reading before the end of the input: the
  // file it stands in, after which the FILEs named are not read.
  const char* stopped_in = nullptr;
};

// A file as a sentence names it: "standard input" for "-", else as
// shown().
void name_file(Message& message, const char* name);

// A fault in `in`: in.fail() with the message made of the parts.
template <class... Parts>
[[noreturn]] void fail(const Input& in, const Parts&... parts) {
  Message message;
  (message << ... << parts);
  in.fail(message);
}

}  // namespace io
