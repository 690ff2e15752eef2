#include "io/fail.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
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
  text_ += text;
  return *this;
}

namespace {

// The length of the printable UTF-8 character at the start of `text`, or 0
// where there is none there: a control character (C0, DEL, C1, and the
// line and paragraph separators, which would break the line), an invalid
// or overlong sequence, a surrogate, or one past U+10FFFF.
size_t printable_character(std::string_view text) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(0);
  if (first < 0x80) return first >= 0x20 && first != 0x7f ? 1 : 0;
  size_t length = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc0 ? 2 : 0;
  if (length == 0 || length > text.size() || first > 0xf4) return 0;
  uint32_t code = first & (0x7f >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3f);
  }
  constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  bool valid = code >= kLeast[length] && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
  bool control = code < 0xa0 || code == 0x2028 || code == 0x2029;
  return valid && !control ? length : 0;
}

// Whether the shell would take byte c of a name (the first when `first`)
// otherwise than as it is: then the name is shown between quotes.
bool shell_special(char c, bool first) {
  return (c != '\0' && std::strchr(" !\"$&'()*:;<=>?[\\^`|", c)) ||
         (first && (c == '#' || c == '~'));
}

// Whether byte c means only itself between double quotes too, where a
// name holding a single quote and nothing else special to them is shown.
bool plain_in_double_quotes(char c, bool first) {
  auto b = static_cast<unsigned char>(c);
  return b >= 0x80 || std::isalnum(b) || (c != '\0' && std::strchr(" %'+,-./:@]_", c)) ||
         (first && (c == '#' || c == '~'));
}

}  // namespace

void Message::shell_quoted(std::string_view text) {
  bool special = text.empty();
  bool single_quote = false;
  bool double_quotes = true;
  for (size_t i = 0; i < text.size(); ++i) {
    special = special || shell_special(text[i], i == 0);
    single_quote = single_quote || text[i] == '\'';
    double_quotes = double_quotes && plain_in_double_quotes(text[i], i == 0);
  }
  if (!special) {
    *this << text;
  } else if (single_quote && double_quotes) {
    *this << '"' << text << '"';
  } else {
    // Between single quotes, each single quote closes them, stands
    // escaped, and opens them again.
    *this << '\'';
    for (size_t from = 0, quote; from <= text.size(); from = quote + 1) {
      quote = std::min(text.find('\'', from), text.size());
      *this << text.substr(from, quote - from);
      if (quote < text.size()) *this << "'\\''";
    }
    *this << '\'';
  }
}

Message& Message::operator<<(Shown user_string) {
  std::string_view text = user_string.text;
  bool printable = true;
  for (size_t i = 0, n; i < text.size() && printable; i += n) {
    n = printable_character(text.substr(i));
    printable = n > 0;
  }
  if (printable) {
    if (!user_string.quoted) {
      shell_quoted(text);
      return *this;
    }
    return *this << '\'' << text << '\'';
  }
  // Printable characters as they are, the rest escaped.
  *this << "$'";
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    size_t n = printable_character(text.substr(i));
    if (c == '\\' || c == '\'') {
      *this << '\\' << c;
    } else if (n > 0) {
      *this << text.substr(i, n);
      i += n;
      continue;
    } else if (c == '\n') {
      *this << "\\n";
    } else if (c == '\t') {
      *this << "\\t";
    } else if (c == '\r') {
      *this << "\\r";
    } else {
      const char* hex = "0123456789abcdef";
      auto b = static_cast<unsigned char>(c);
      *this << "\\x" << hex[b >> 4] << hex[b & 15];
    }
    ++i;
  }
  return *this << '\'';
}

void warn(const Message& message) {
  std::string_view text = message.text();
  iovec parts[] = {{const_cast<char*>(program_name), std::strlen(program_name)},
                   {const_cast<char*>(": "), 2},
                   {const_cast<char*>(text.data()), text.size()},
                   {const_cast<char*>("\n"), 1}};
  // One write keeps the line whole; a failure has nowhere to be reported.
  while (::writev(STDERR_FILENO, parts, 4) < 0 && errno == EINTR) {
  }
}

void die(const Message& message, int status) {
  warn(message);
  std::_Exit(status);
}

}  // namespace io
