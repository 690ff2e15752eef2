#include "io/scan.h"

#include <cstring>
#include <string>
#include <string_view>

#include "kernels/kernels.h"

namespace io {

const char* describe(Scan result) {
  switch (result) {
    case Scan::ok:
      return "ok";
    case Scan::end:
      return "unexpected end of input";
    case Scan::not_integer:
    case Scan::plus_alone:
    case Scan::minus_alone:
      return "not an integer";
    case Scan::out_of_range:
      return "integer outside the 32-bit range";
    case Scan::too_long:
      return "too long";
  }
  return "?";
}

const char* past_space(const char* p, const char* end) {
  // Mostly a byte or two or none: looked at one by one, and the kernel
  // only for longer runs.
  for (int i = 0; i < 8; ++i, ++p) {
    if (p == end || !is_space(static_cast<unsigned char>(*p))) return p;
  }
  return kernels().skip_space(p, end);
}

int skip_space(Input& in) {
  for (;;) {
    const char* p = past_space(in.begin(), in.end());
    in.advance(p);
    if (p != in.end()) return static_cast<unsigned char>(*p);
    if (!in.refill()) return -1;
  }
}

const char* past_zeros(const char* p, const char* end) {
  constexpr uint64_t kEightZeros = 0x3030303030303030;
  uint64_t word;
  while (end - p >= 8 && (std::memcpy(&word, p, 8), word == kEightZeros)) p += 8;
  while (p != end && *p == '0') ++p;
  return p;
}

void skip_zeros(Input& in) {
  for (;;) {
    const char* p = past_zeros(in.begin(), in.end());
    in.advance(p);
    if (p != in.end() || !in.refill()) return;
  }
}

namespace {

// scan_int a byte at a time: any number, wherever the buffer ends.
Scan scan_int_bytewise(Input& in, int32_t& value) {
  int c = skip_space(in);
  if (c < 0) return Scan::end;
  in.get();
  bool negative = c == '-';
  bool sign = c == '-' || c == '+';
  if (sign) c = in.get();
  if (c < '0' || c > '9') {
    if (c >= 0) in.unget();
    if (!sign) return Scan::not_integer;
    return negative ? Scan::minus_alone : Scan::plus_alone;
  }
  // Saturates just past the range, so that long digit runs cannot wrap
  // back into it.
  constexpr uint64_t kPastRange = uint64_t{1} << 31;
  uint64_t magnitude = c - '0';
  if (magnitude == 0) skip_zeros(in);
  while ((c = in.get()) >= '0' && c <= '9') {
    if (magnitude <= kPastRange) magnitude = magnitude * 10 + (c - '0');
  }
  if (c >= 0) in.unget();
  if (magnitude > kPastRange - (negative ? 0 : 1)) return Scan::out_of_range;
  value = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                        : static_cast<int64_t>(magnitude));
  return Scan::ok;
}

}  // namespace

Scan scan_int(Input& in, int32_t& value) {
  Scan result;
  scan_ints(in, &value, 1, result);
  return result;
}

size_t scan_ints(Input& in, int32_t* values, size_t count, Scan& result) {
  const Kernels& k = kernels();
  size_t n = 0;
  while (n < count) {
    const char* p = in.begin();
    n += k.scan_i32(p, in.end(), values + n, count - n);
    in.advance(p);
    if (n == count) break;
    // One integer the kernel left, wherever it lies.
    result = scan_int_bytewise(in, values[n]);
    if (result != Scan::ok) return n;
    ++n;
  }
  result = Scan::ok;
  return n;
}

size_t take_ints(Input& in, int32_t* values, size_t max, size_t group) {
  return take_in_groups(in, kernels().scan_i32, values, max, group);
}

void fail_scan(Input& in, Scan result, const Message& where) {
  Message message;
  message << where.text() << ": " << describe(result);
  if (result == Scan::plus_alone || result == Scan::minus_alone) {
    // The sign was taken; the input stands at what follows it.
    message << ": '" << (result == Scan::plus_alone ? '+' : '-') << "' followed by ";
    describe_byte(message, in.peek());
  } else if (result == Scan::not_integer) {
    message << ": ";
    describe_found(message, in, true);
  }
  in.fail(message);
}

namespace {

// What the bytes from `found` on likely are, where they begin something
// given by mistake for text, or nullptr.
const char* likely(std::string_view found) {
  if (found.starts_with("\xef\xbb\xbf")) return "a UTF-8 byte-order mark";
  if (found.starts_with("\x1f\x8b")) return "gzip-compressed data";
  return nullptr;
}

}  // namespace

void describe_found(Message& message, Input& in, bool with_token) {
  constexpr size_t kAhead = 24;
  int c = in.peek();
  describe_byte(message, c);
  if (c < 0) return;
  std::string_view next = in.ahead(kAhead);
  if (const char* what = likely(next)) {
    message << " (" << what << ')';
    return;
  }
  if (!with_token || c <= ' ' || c >= 0x7f) return;
  // The token around it, from the whitespace before it to the whitespace
  // after it within its file, as far as that is looked at.
  char before[Input::kBehind];
  size_t n = in.behind(before);
  size_t start = n;
  while (start > 0 && !is_space(static_cast<unsigned char>(before[start - 1]))) --start;
  size_t end = 1;
  while (end < next.size() && !is_space(static_cast<unsigned char>(next[end]))) ++end;
  if (start == n && end == 1) return;  // the byte alone
  std::string token = std::string(before + start, n - start) + std::string(next.substr(0, end));
  message << " in " << (start == 0 && n == Input::kBehind ? "..." : "") << quoted(token)
          << (end == kAhead ? "..." : "");
}

void describe_byte(Message& message, int c) {
  if (c < 0) {
    message << "the end of the input";
  } else if (c == ' ') {
    message << "a blank";
  } else if (c >= 0x20 && c < 0x7f) {
    message << '\'' << static_cast<char>(c) << '\'';
  } else if (c == '\n') {
    message << "a line end";
  } else if (c == '\t') {
    message << "a tab";
  } else if (c == '\r') {
    message << "a carriage return";
  } else {
    const char* hex = "0123456789abcdef";
    message << "byte 0x" << hex[c >> 4] << hex[c & 15];
  }
}

namespace {

// Copies bytes up to the first one for which `stop` holds, across blocks.
// Returns whether such a byte was found (it stays in the input) rather
// than the end of the input.
template <class Stop>
Scan copy_until(Input& in, Stop stop, char* to, size_t capacity, size_t& length, bool& found) {
  length = 0;
  for (;;) {
    const char* p = in.begin();
    const char* end = in.end();
    const char* q = stop(p, end);
    size_t n = q - p;
    if (n > capacity - length) return Scan::too_long;
    std::memcpy(to + length, p, n);
    length += n;
    in.advance(q);
    if (q != end) {
      found = true;
      return Scan::ok;
    }
    if (!in.refill()) {
      found = false;
      return Scan::ok;
    }
  }
}

}  // namespace

Scan scan_word(Input& in, char* word, size_t capacity, size_t& length) {
  length = 0;
  if (skip_space(in) < 0) return Scan::end;
  bool found;
  return copy_until(
      in, [](const char* p, const char* end) { return kernels().find_space(p, end); }, word,
      capacity, length, found);
}

bool buffered_word(Input& in, std::string_view& word) {
  const Kernels& k = kernels();
  const char* p = k.skip_space(in.begin(), in.end());
  in.advance(p);
  const char* end = k.find_space(p, in.end());
  if (end == in.end()) return false;
  in.advance(end);
  word = {p, static_cast<size_t>(end - p)};
  return true;
}

Scan scan_line(Input& in, char* line, size_t capacity, size_t& length) {
  length = 0;
  if (in.peek() < 0) return Scan::end;
  bool found;
  Scan result = copy_until(
      in,
      [](const char* p, const char* end) {
        const void* lf = std::memchr(p, '\n', end - p);
        return lf ? static_cast<const char*>(lf) : end;
      },
      line, capacity, length, found);
  return result;
}

}  // namespace io
