#include "io/input.h"

#include <algorithm>
#include <cstring>

#include "io/output.h"
#include "kernels/kernels.h"

namespace io {

Input::Input(int fd, Output* before_read)
    : source_(fd),
      before_read_(before_read),
      storage_(new char[kSize + kSlack]),
      base_(storage_.get()),
      buf_(base_),
      pos_(buf_),
      end_(buf_) {
  // Whatever a scanner loads past the end is the same from run to run;
  // the block itself is touched only as far as reads fill it.
  std::memset(base_ + kSize, 0, kSlack);
}

Input::Input(const char* begin, const char* end, Position at, bool line_start)
    : source_(-1),
      in_memory_(true),
      base_(const_cast<char*>(begin)),
      buf_(base_),
      name_(at.name),
      lines_(at.line - 1),
      last_was_line_feed_(line_start),
      pos_(buf_),
      end_(const_cast<char*>(end)) {}

ssize_t Input::read_more(size_t limit) {
  if (failed_) return -1;
  if (ended_) return 0;
  // What is buffered moves to the front, its line feeds counted.
  if (pos_ != base_) {
    lines_ += kernels().count_lines(buf_, pos_);
    if (pos_ != buf_) last_was_line_feed_ = pos_[-1] == '\n';
    keep_behind(buf_, pos_);
    offset_ += static_cast<uint64_t>(pos_ - buf_);
    std::memmove(base_, pos_, static_cast<size_t>(end_ - pos_));
    end_ = base_ + (end_ - pos_);
    buf_ = pos_ = base_;
    ++blocks_;
  }
  size_t file = 0;
  const char* name = nullptr;
  Message why;
  ssize_t n = source_.read_file(end_, limit - static_cast<size_t>(end_ - base_), file, name, why);
  if (n < 0) {
    failed_ = true;
    failure_ = why;
    return -1;
  }
  if (n > 0) {
    if (file != buffered_file_ && end_ == buf_) started_file(file, name);
    end_ += n;
  }
  return n;
}

bool Input::next_file() {
  if (!source_.next_file()) {
    ended_ = true;
    return false;
  }
  return true;
}

void Input::started_file(size_t file, const char* name) {
  // Positions follow the bytes: an empty file never becomes the place
  // where the input ended.
  buffered_file_ = file;
  name_ = name;
  lines_ = 0;
  last_was_line_feed_ = true;
  behind_length_ = 0;
}

void Input::keep_behind(const char* from, const char* to) {
  auto n = static_cast<size_t>(to - from);
  if (n >= kBehind) {
    std::memcpy(behind_, to - kBehind, kBehind);
    behind_length_ = kBehind;
    return;
  }
  size_t keep = std::min(behind_length_, kBehind - n);
  std::memmove(behind_, behind_ + behind_length_ - keep, keep);
  std::memcpy(behind_ + keep, from, n);
  behind_length_ = keep + n;
}

size_t Input::behind(char* to) const {
  auto in_buffer = static_cast<size_t>(pos_ - buf_);
  if (in_buffer >= kBehind) {
    std::memcpy(to, pos_ - kBehind, kBehind);
    return kBehind;
  }
  size_t keep = std::min(behind_length_, kBehind - in_buffer);
  std::memcpy(to, behind_ + behind_length_ - keep, keep);
  std::memcpy(to + keep, buf_, in_buffer);
  return keep + in_buffer;
}

std::string_view Input::ahead(size_t n) {
  while (static_cast<size_t>(end_ - pos_) < n && !in_memory_) {
    before_reading();
    if (read_more(kSize) <= 0) break;
  }
  return {pos_, std::min(n, static_cast<size_t>(end_ - pos_))};
}

void Input::own_buffer_again() {
  char* own = storage_.get();
  if (in_memory_ || base_ == own) return;
  // The bytes taken are counted, as read_more() does.
  lines_ += kernels().count_lines(buf_, pos_);
  if (pos_ != buf_) last_was_line_feed_ = pos_[-1] == '\n';
  offset_ += static_cast<uint64_t>(pos_ - buf_);
  size_t left = static_cast<size_t>(end_ - pos_);
  std::memcpy(own, pos_, left);
  base_ = buf_ = pos_ = own;
  end_ = own + left;
  ++blocks_;
}

Input::Piece Input::hand_over(const char* to, char*& buffer) {
  uint64_t before = kernels().count_lines(buf_, pos_);
  bool line_start = pos_ == buf_ ? last_was_line_feed_ : pos_[-1] == '\n';
  Piece piece{pos_, to, {name_, lines_ + before + 1}, line_start};
  lines_ += before + kernels().count_lines(pos_, to);
  if (to != buf_) last_was_line_feed_ = to[-1] == '\n';
  keep_behind(buf_, to);
  offset_ += static_cast<uint64_t>(to - buf_);
  // The input goes on in the new buffer, with the bytes after the piece.
  size_t left = static_cast<size_t>(end_ - to);
  std::memcpy(buffer, to, left);
  std::swap(buffer, base_);
  buf_ = pos_ = base_;
  end_ = buf_ + left;
  ++blocks_;
  return piece;
}

bool Input::seekable(Source::Seekable& s) {
  if (failed_ || ended_ || in_memory_ || !source_.seekable(s)) return false;
  // Bytes of an earlier file still buffered end where that file ended.
  return s.file == buffered_file_ || pos_ == end_;
}

bool Input::left_in_file(uint64_t& n) {
  Source::Seekable s;
  if (in_memory_ || !seekable(s) || s.offset > s.size) return false;
  n = static_cast<uint64_t>(end_ - pos_) + (s.size - s.offset);
  return true;
}

bool Input::join(char*& buffer, char* data, size_t n, size_t file, uint64_t from) {
  auto left = static_cast<size_t>(end_ - pos_);
  Source::Seekable s;
  if (static_cast<size_t>(data - buffer) < left || !seekable(s) || s.file != file ||
      s.offset != from) {
    return false;
  }
  // The bytes taken from this buffer are counted, as refill() does.
  lines_ += kernels().count_lines(buf_, pos_);
  if (pos_ != buf_) last_was_line_feed_ = pos_[-1] == '\n';
  keep_behind(buf_, pos_);
  offset_ += static_cast<uint64_t>(pos_ - buf_);
  std::memcpy(data - left, pos_, left);
  std::swap(buffer, base_);
  buf_ = pos_ = data - left;
  end_ = data + n;
  ++blocks_;
  // The first bytes of a file (nothing of the one before is left).
  if (s.file != buffered_file_) started_file(s.file, source_.name());
  source_.skip_to(s.offset + n);
  return true;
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
    keep_behind(buf_, end_);
    offset_ += static_cast<uint64_t>(end_ - buf_);
  }
  buf_ = pos_ = end_ = base_;
  if (!failed_) {
    before_reading();
    size_t file = 0;
    const char* name = nullptr;
    Message why;
    ssize_t n = source_.read(buf_, kSize, file, name, why);
    if (n < 0) {
      failed_ = true;
      failure_ = why;
    }
    if (n > 0) {
      end_ = buf_ + n;
      ++blocks_;
      if (file != buffered_file_) started_file(file, name);
      return true;
    }
  }
  // The end of the input, or a file that fails: the input so far ends
  // here, as if the files were joined by cat, and the failure is reported
  // once what it completes is answered.
  reached_failure_ = failed_;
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

Message Input::placed(const Message& message) const {
  Position at = position();
  Message placed;
  placed << shown(at.name) << ':' << at.line << ": " << message.text();
  return placed;
}

void Input::fail(const Message& message) const {
  // Whatever the program makes of an input cut short, the failure that
  // cut it is what is wrong.
  if (reached_failure_) stop(failure_);
  if (in_memory_) throw Fault{placed(message)};
  stop(placed(message));
}

void Input::finish_reading() const {
  if (reached_failure_) stop(failure_);
}

std::vector<const char*> Input::open_the_rest() {
  Message why;
  std::vector<const char*> unread;
  if (!in_memory_ && !source_.open_the_rest(why, unread)) stop(why);
  return unread;
}

bool Input::more_in_this_file() {
  Source::Seekable file;
  if (!seekable(file)) return false;
  for (;;) {
    advance(kernels().skip_space(pos_, end_));
    if (pos_ != end_) return true;
    if (read_more(kSize) <= 0) return false;
  }
}

void Input::note(const Message& message, bool rest_unread) const {
  if (reached_failure_) stop(failure_);
  const char* here = position().name;
  if (in_memory_ || throwing_) throw Fault{placed(message), true, rest_unread ? here : nullptr};
  say(placed(message));
  if (rest_unread) name_unread(here);
}

void Input::pass_on(const Fault& note) const {
  say(note.message);
  if (note.stopped_in) name_unread(note.stopped_in);
}

void Input::name_unread(const char* stopped_in) const {
  for (const char* name : source_.named_after(stopped_in)) {
    Message note;
    note << shown(name) << ": not read: the reading stopped in ";
    name_file(note, stopped_in);
    warn(note);
  }
}

void Input::say(const Message& message) const {
  if (before_read_) before_read_->flush();
  warn(message);
}

void Input::before_reading() const {
  if (watcher_) {
    watcher_->before_read();
  } else if (before_read_) {
    before_read_->flush();
  }
}

bool Input::next_read_cannot_wait() {
  Source::Seekable s;
  return !failed_ && !in_memory_ && source_.seekable(s) && s.offset < s.size;
}

void Input::stop(const Message& message) const {
  // Told to throw its faults: the answers of others may be being written,
  // and the fault is reported in its turn.
  if (throwing_) throw Fault{message};
  if (before_read_) before_read_->flush();
  die(message);
}

void name_file(Message& message, const char* name) {
  if (std::strcmp(name, "-") == 0) {
    message << "standard input";
  } else {
    message << shown(name);
  }
}

}  // namespace io
