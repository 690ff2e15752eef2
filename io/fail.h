// One way out for every failure: a single line on standard error,
// "<program>: <message>", and a non-zero exit status (1; 2 for bad usage).
// A fault in the input is reported by the Input it is about, where it was
// found and after the answers written so far (Input::fail).
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

namespace io {

// Names the program in every message; set once at the start of main.
void set_program_name(const char* name);

// A string from the user (a file name, an option, a setting) as a message
// shows it, keeping the message on one line. Where it is valid UTF-8 of
// printable characters, space included, it is shown as the shell would
// take it back: as it is, or between single quotes where it is empty or
// holds a byte the shell reads otherwise (a blank, one of !"$&'()*:;<=>?[\^`|,
// or # or ~ first), a single quote in it as '\'' (or the whole between
// double quotes, where nothing else in it is special there). Otherwise
// the whole string takes the shell's $'...' form, with its printable
// characters as they are and \n, \t, \r, \\, \' and \xHH escapes for the
// rest (control characters, and bytes of no valid UTF-8 character).
struct Shown {
  std::string_view text;
  // The message puts the string in single quotes ("option '-x'"): so it
  // does whatever the string, and the $'...' form stands for the quotes
  // and all.
  bool quoted;
};
inline Shown shown(std::string_view text) {
  return {text, false};
}
inline Shown quoted(std::string_view text) {
  return {text, true};
}

// Collects the pieces of one message, whole whatever its length: a file
// name of thousands of bytes keeps its cause after it.
class Message {
 public:
  Message& operator<<(std::string_view text);
  Message& operator<<(Shown user_string);
  Message& operator<<(char c) { return *this << std::string_view(&c, 1); }
  template <std::integral Int>
  Message& operator<<(Int value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return *this << std::string_view(digits, end - digits);
  }
  std::string_view text() const { return text_; }

 private:
  void shell_quoted(std::string_view text);

  std::string text_;
};

// Writes "<program>: <message>" and exits with `status` at once, without
// touching standard output: for failures of standard output itself, and
// for bad usage (status 2) before anything is read or written.
[[noreturn]] void die(const Message& message, int status = 1);

// Writes "<program>: <message>" and goes on: a note about the input that
// does not change the exit status.
void warn(const Message& message);

}  // namespace io
