// Bytes and differences between outputs, put in words for a failure
// message. Header-only and free of GoogleTest: the fuzzing driver, built
// from its own source file alone, uses it too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_run {

// Bytes as a C string literal shows them: in double quotes, with \n, \t,
// \r, \" and \\, and every other byte outside printable ASCII as three
// octal digits (which end the escape by themselves). Cut short after
// `limit` bytes, with the whole size after it.
inline std::string shown(std::string_view bytes, size_t limit = 300) {
  std::string s = "\"";
  for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n') {
      s += "\\n";
    } else if (c == '\t') {
      s += "\\t";
    } else if (c == '\r') {
      s += "\\r";
    } else if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c >= 32 && c < 127) {
      s += static_cast<char>(c);
    } else {
      const char octal[] = {'\\', static_cast<char>('0' + (c >> 6)),
                            static_cast<char>('0' + ((c >> 3) & 7)),
                            static_cast<char>('0' + (c & 7))};
      s.append(octal, 4);
    }
  }
  s += '"';
  if (bytes.size() > limit) s += "... (" + std::to_string(bytes.size()) + " bytes)";
  return s;
}

// Where `got` first differs from `want`: the line (counted in `want`), that
// line in each, and the sizes of both; "" when they are the same.
inline std::string first_difference(std::string_view got, std::string_view want) {
  if (got == want) return "";
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  size_t start = at == 0 ? std::string_view::npos : want.rfind('\n', at - 1);
  start = start == std::string_view::npos ? 0 : start + 1;
  size_t line = 1;
  for (size_t i = 0; i < start; ++i) line += want[i] == '\n';
  auto rest = [&](std::string_view s) { return shown(s.substr(start, s.find('\n', at) - start)); };
  return "line " + std::to_string(line) + ": got " + rest(got) + ", want " + rest(want) + " (" +
         std::to_string(got.size()) + " bytes against " + std::to_string(want.size()) + ")";
}

}  // namespace testing_run
