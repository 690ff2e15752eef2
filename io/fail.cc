#include "io/fail.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace io {
namespace {
const char* program_name = "filter";
}

void set_program_name(const char* name) {
  program_name = name;
}

Message& Message::operator<<(std::string_view text) {
  size_t n = std::min(text.size(), sizeof buf_ - len_);
  std::memcpy(buf_ + len_, text.data(), n);
  len_ += n;
  return *this;
}

Message& Message::operator<<(Shown user_string) {
  std::string_view text = user_string.text;
  bool printable = std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127; });
  if (printable) {
    if (!user_string.quoted) return *this << text;
    return *this << '\'' << text << '\'';
  }
  *this << "$'";
  for (char c : text) {
    switch (c) {
      case '\n':
        *this << "\\n";
        break;
      case '\t':
        *this << "\\t";
        break;
      case '\r':
        *this << "\\r";
        break;
      case '\\':
      case '\'':
        *this << '\\' << c;
        break;
      default:
        if (c >= 32 && c < 127) {
          *this << c;
        } else {
          const char* hex = "0123456789abcdef";
          auto byte = static_cast<unsigned char>(c);
          *this << "\\x" << hex[byte >> 4] << hex[byte & 15];
        }
    }
  }
  return *this << '\'';
}

void die(const Message& message, int status) {
  std::string_view text = message.text();
  iovec parts[] = {{const_cast<char*>(program_name), std::strlen(program_name)},
                   {const_cast<char*>(": "), 2},
                   {const_cast<char*>(text.data()), text.size()},
                   {const_cast<char*>("\n"), 1}};
  // One write keeps the line whole; if it fails there is nowhere left to
  // report that.
  while (::writev(STDERR_FILENO, parts, 4) < 0 && errno == EINTR) {
  }
  std::_Exit(status);
}

}  // namespace io
