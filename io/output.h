// Buffered standard output without stdio: bytes collect in a fixed buffer
// and reach the descriptor when the buffer fills or on flush(). A failed
// write ends the program with "<program>: write error: <reason>".
//
// An Output with no descriptor keeps everything written to it in memory,
// its buffer growing as needed, for someone else to write out.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "kernels/decimal.h"

namespace io {

class Output {
 public:
  static constexpr size_t kSize = 1 << 16;

  explicit Output(int fd) : fd_(fd), storage_(new char[kSize]), buf_(storage_.get()) {}
  // An Output kept in memory.
  Output() : Output(-1) {}
  // An Output kept in memory, in `buffer` (`size` bytes, at least kSize)
  // until it needs more room.
  Output(char* buffer, size_t size) : fd_(-1), buf_(buffer), size_(size) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void put(char c) {
    if (len_ == size_) flush();
    buf_[len_++] = c;
  }
  void write(std::string_view bytes) {
    if (bytes.size() > size_ - len_) return write_through(bytes);
    std::memcpy(buf_ + len_, bytes.data(), bytes.size());
    len_ += bytes.size();
  }

  // Decimal digits, a minus sign first when negative.
  template <std::integral Int>
  void integer(Int value) {
    room(kIntegerRoom);
    len_ = decimal::digits(buf_ + len_, value) - buf_;
  }

  // The same bytes as printf("%.<precision>f", value) for finite values:
  // every integer digit, then the fraction rounded to nearest, ties to even
  // on the exact binary value.
  void fixed(double value, int precision);

  // Room for up to n bytes (n at most kSize) at the end of the buffer, for
  // a caller that writes them in place; commit() takes what was written.
  char* reserve(size_t n) {
    room(n);
    return buf_ + len_;
  }
  void commit(const char* end) { len_ = end - buf_; }

  // Hands every buffered byte to the descriptor (in memory: makes room).
  void flush();

  // Hands the buffered bytes to the descriptor, then `bytes` as they are,
  // without copying them into the buffer.
  void write_out(std::string_view bytes);

  // What an Output in memory holds, and emptying it.
  std::string_view contents() const { return {buf_, len_}; }
  void clear() { len_ = 0; }

  // Marks the end of one answer. Line-buffered output hands each answer to
  // the descriptor here, in one write(2); otherwise answers collect until
  // the buffer fills or the program reads or ends.
  void end_answer() {
    if (line_buffered_) flush();
  }
  void set_line_buffered(bool on) { line_buffered_ = on; }
  bool line_buffered() const { return line_buffered_; }

 private:
  void write_through(std::string_view bytes);
  void room(size_t n) {
    if (size_ - len_ < n) flush();
  }

  // What integer() may write, its whole words of digits included.
  static constexpr size_t kIntegerRoom = 32;

  int fd_;
  bool line_buffered_ = false;
  std::unique_ptr<char[]> storage_;
  char* buf_;
  size_t size_ = kSize;
  size_t len_ = 0;
};

}  // namespace io
