// The bytes of the input as read(2) delivers them: standard input, or the
// files named on the command line, in order, each opened only when the
// input before it is used up.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <span>
#include <vector>

#include "io/fail.h"

namespace io {

class Source {
 public:
  explicit Source(int fd) : fd_(fd) {}
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // Reads these files instead, in order, "-" being standard input; none
  // means standard input. The names must outlive the Source.
  void open(const char* const* names, size_t count);

  // One read(2) of up to n bytes into `to`, all from one file: how many,
  // or 0 at the end of the input (which stays ended). `file` counts the
  // files from 1 and `name` names the one the bytes come from. -1 when a
  // file cannot be opened or read; `why` then holds "<name>: <reason>",
  // and "; the 2 files after it are not read" where files follow it.
  ssize_t read(char* to, size_t n, size_t& file, const char*& name, Message& why);

  // The same within the file being read: 0 at its end, where next_file()
  // moves on to the next (false when there is none: the input has ended).
  ssize_t read_file(char* to, size_t n, size_t& file, const char*& name, Message& why);
  bool next_file();

  // Whether a read would wait for bytes that are not there yet: standard
  // input is a pipe or a terminal with nothing in it.
  bool would_wait() const;
  // The name of the file being read.
  const char* name() const { return reading_; }
  // Opens each file named after the one being read, without reading it
  // (and without waiting, for a FIFO), and closes it again: false at the
  // first that cannot be opened, or is a directory, with `why` as read()
  // would say it. Adds to `unread` those that may hold bytes: all but the
  // regular files with none left to read.
  bool open_the_rest(Message& why, std::vector<const char*>& unread);
  // The files named after `name`, which is one of them (none where it is
  // not, as for standard input read without files named).
  std::span<const char* const> named_after(const char* name) const;
  // Whether the file being read is the last of the input.
  bool last_file() const { return names_left_ == 0; }

  // The file being read, where it is a regular file: its bytes can then
  // be read by pread(2) from other threads too, from `offset` (where the
  // next read() reads) up to `size` (its size when first looked at).
  struct Seekable {
    int fd;
    size_t file;  // which file, as read() counts them
    uint64_t offset;
    uint64_t size;
  };
  bool seekable(Seekable& s);
  // Moves the reading on to `offset` of the file being read: the bytes
  // before it were read by pread.
  void skip_to(uint64_t offset);

 private:
  // "<name>: <reason>", and the files after it not read.
  void failed(Message& why, const char* name, int error) const;

  int fd_;
  std::span<const char* const> named_;  // every file named
  const char* reading_ = "-";           // the file read(2) reads
  const char* const* names_ = nullptr;  // the files after it
  size_t names_left_ = 0;
  size_t file_ = 1;  // which of the files it is
  int error_ = 0;    // why it could not be opened
  bool ended_ = false;
  // What is known of the file being read: not looked at yet, a regular
  // file (its size, where read() reads, whether the descriptor must first
  // be moved there), or something else.
  enum class Kind { unknown, regular, other } kind_ = Kind::unknown;
  uint64_t size_ = 0;
  uint64_t offset_ = 0;
  bool opened_ = false;  // the file was opened here: it is read from its start
  bool seek_ = false;
};

}  // namespace io
