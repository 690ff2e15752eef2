#include "io/input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/kernels.h"
#include "io/output.h"

namespace io {

void Input::open(const char* const* names, size_t count) {
  names_ = names;
  names_left_ = count;
  if (count > 0) {
    fd_ = -1;  // opened when the first byte is wanted
    next_file();
    name_ = reading_;
  }
}

// Moves on to the next file named; false when there is none. The file is
// opened here, when the input before it has all been taken.
bool Input::next_file() {
  if (names_left_ == 0) return false;
  if (fd_ > STDIN_FILENO) ::close(fd_);
  reading_ = *names_++;
  --names_left_;
  ++file_;
  if (std::strcmp(reading_, "-") == 0) {
    fd_ = STDIN_FILENO;
  } else {
    while ((fd_ = ::open(reading_, O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
    }
    if (fd_ < 0) error_ = errno;
  }
  return true;
}

bool Input::refill() {
  if (ended_) return false;
  // The block is used up: its line feeds are counted once, here.
  if (end_ != buf_) {
    lines_ += kernels().count_lines(buf_, end_);
    last_was_line_feed_ = end_[-1] == '\n';
  }
  pos_ = end_ = buf_;
  for (;;) {
    ssize_t n = -1;
    if (fd_ >= 0) {
      if (before_read_) before_read_->flush();
      while ((n = ::read(fd_, buf_, kSize)) < 0 && errno == EINTR) {
      }
      if (n < 0) error_ = errno;
    }
    // The file could not be opened or read.
    if (n < 0) stop(Message() << shown(reading_) << ": " << std::strerror(error_));
    if (n > 0) {
      end_ = buf_ + n;
      ++blocks_;
      // Positions follow the bytes: an empty file never becomes the place
      // where the input ended.
      if (file_ != buffered_file_) {
        buffered_file_ = file_;
        name_ = reading_;
        lines_ = 0;
        last_was_line_feed_ = true;
      }
      return true;
    }
    if (!next_file()) break;
  }
  ended_ = true;
  return false;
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
  stop(Message() << shown(at.name) << ':' << at.line << ": " << message.text());
}

void Input::stop(const Message& message) const {
  if (before_read_) before_read_->flush();
  die(message);
}

}  // namespace io
