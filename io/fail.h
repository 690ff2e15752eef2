// One way out for every failure: a single line on standard error and a
// non-zero exit status (1; 2 for bad usage), after every answer written so far has been delivered.
// Faults in the input are reported where they were found, as "<program>: <file>:<line>: <message>";
// other failures as "<program>: <message>".
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <string_view>

namespace io {

// Names the program in every message; set once at the start of main.
void set_program_name(const char* name);

// Collects the pieces of one message without allocating; a message that
// does not fit is cut short.
class Message {
 public:
  Message& operator<<(std::string_view text);
  Message& operator<<(char c) { return *this << std::string_view(&c, 1); }
  template <std::integral Int>
  Message& operator<<(Int value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return *this << std::string_view(digits, end - digits);
  }
  std::string_view text() const { return {buf_, len_}; }

 private:
  char buf_[512];
  size_t len_ = 0;
};

// Writes "<program>: <message>" and exits with `status` at once, without
// touching standard output: for failures of standard output itself, and
// for bad usage (status 2) before anything is read or written.
[[noreturn]] void die(const Message& message, int status = 1);

// Delivers pending standard output, then dies with the message, placed at
// the position of the standard input.
[[noreturn]] void fail_message(const Message& message);

// Delivers pending standard output, then dies with the message as it is.
[[noreturn]] void fail_no_position(const Message& message);

// A fault in the input: fail_message with the parts.
template <class... Parts>
[[noreturn]] void fail(const Parts&... parts) {
  Message message;
  (message << ... << parts);
  fail_message(message);
}

}  // namespace io
