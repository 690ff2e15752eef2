#include "io/input.h"

#include <cstring>

#include "io/kernels.h"
#include "io/output.h"

namespace io {

Input::Input(int fd, Output* before_read)
    : source_(fd),
      before_read_(before_read),
      storage_(new char[kSize + kSlack]()),
      buf_(storage_.get()),
      pos_(buf_),
      end_(buf_) {}

Input::Input(const char* begin, const char* end, Position at, bool line_start)
    : source_(-1),
      in_memory_(true),
      buf_(const_cast<char*>(begin)),
      name_(at.name),
      lines_(at.line - 1),
      last_was_line_feed_(line_start),
      pos_(buf_),
      end_(const_cast<char*>(end)) {}

size_t Input::take_buffered(char* to, Position& at, bool& line_start, size_t& file) {
  // The line of the next byte, even at the end of the input.
  at = {name_, lines_ + kernels().count_lines(buf_, pos_) + 1};
  line_start = pos_ == buf_ ? last_was_line_feed_ : pos_[-1] == '\n';
  file = buffered_file_;
  size_t n = static_cast<size_t>(end_ - pos_);
  std::memcpy(to, pos_, n);
  pos_ = end_;
  return n;
}

void Input::give_back(const char* bytes, size_t n, Position at, bool line_start, size_t file) {
  std::memcpy(buf_, bytes, n);
  pos_ = buf_;
  end_ = buf_ + n;
  name_ = at.name;
  lines_ = at.line - 1;
  last_was_line_feed_ = line_start;
  buffered_file_ = file;
  ended_ = false;
  ++blocks_;
}

bool Input::refill() {
  if (ended_) return false;
  if (in_memory_) {
    // Nothing more is read; the bytes stay, for positions.
    ended_ = true;
    return false;
  }
  // The block is used up: its line feeds are counted once, here.
  if (end_ != buf_) {
    lines_ += kernels().count_lines(buf_, end_);
    last_was_line_feed_ = end_[-1] == '\n';
  }
  pos_ = end_ = buf_;
  if (before_read_) before_read_->flush();
  size_t file = 0;
  const char* name = nullptr;
  Message why;
  ssize_t n = source_.read(buf_, kSize, file, name, why);
  if (n < 0) stop(why);
  if (n == 0) {
    ended_ = true;
    return false;
  }
  end_ = buf_ + n;
  ++blocks_;
  // Positions follow the bytes: an empty file never becomes the place
  // where the input ended.
  if (file != buffered_file_) {
    buffered_file_ = file;
    name_ = name;
    lines_ = 0;
    last_was_line_feed_ = true;
  }
  return true;
}

Input::Position Input::position() const {
  uint64_t line = lines_ + kernels().count_lines(buf_, pos_);
  bool at_line_start = pos_ == buf_ ? last_was_line_feed_ : pos_[-1] == '\n';
  // Past the last byte of the input, the line it ended on.
  if (ended_ && at_line_start && line > 0) return {name_, line};
  return {name_, line + 1};
}

void Input::fail(const Message& message) const {
  Position at = position();
  Message placed;
  placed << shown(at.name) << ':' << at.line << ": " << message.text();
  if (in_memory_) throw Fault{placed};
  stop(placed);
}

void Input::stop(const Message& message) const {
  if (before_read_) before_read_->flush();
  die(message);
}

}  // namespace io
