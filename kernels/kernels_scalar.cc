// The portable kernel set: a byte at a time, with the digits converted
// eight at a time. The reference for the other sets.

#include <cstring>

#include "kernels/decimal.h"
#include "kernels/digits.h"
#include "kernels/kernels.h"
#include "kernels/trade.h"

namespace io {
namespace {

using digits::is_digit;
using digits::is_space;

const char* skip_space(const char* p, const char* end) {
  while (p != end && is_space(*p)) ++p;
  return p;
}

const char* find_space(const char* p, const char* end) {
  while (p != end && !is_space(*p)) ++p;
  return p;
}

size_t take_words(const char*& p, const char* end, uint32_t* starts, uint32_t* ends, size_t max) {
  const char* from = p;
  const char* at = p;
  size_t n = 0;
  while (n < max) {
    const char* word = skip_space(at, end);
    const char* word_end = find_space(word, end);
    if (word_end == end) break;
    starts[n] = static_cast<uint32_t>(word - from);
    ends[n++] = static_cast<uint32_t>(word_end - from);
    at = word_end;
  }
  if (n > 0) p = from + ends[n - 1];
  return n;
}

// skip_ints, and with `apart` skip_numbers: a sign may be followed by
// whitespace before its digits.
size_t skip_signed(const char*& p, const char* end, size_t n, bool& odd, bool apart) {
  odd = false;
  size_t passed = 0;
  const char* q = p;
  while (passed < n) {
    q = skip_space(q, end);
    if (q == end) break;
    const char* d = q;
    if (*d == '-' || *d == '+') {
      ++d;
      if (apart) d = skip_space(d, end);
      if (d == end) break;  // what follows is not known yet
    }
    if (!is_digit(*d)) {
      odd = true;
      break;
    }
    while (d != end && is_digit(*d)) ++d;
    if (d == end) break;  // the digits may go on
    ++passed;
    p = q = d;
  }
  return passed;
}

size_t skip_ints(const char*& p, const char* end, size_t n, bool& odd) {
  return skip_signed(p, end, n, odd, false);
}

size_t skip_numbers(const char*& p, const char* end, size_t n, bool& odd) {
  return skip_signed(p, end, n, odd, true);
}

size_t skip_lists(const char*& p, const char* end, size_t n, bool& odd, const ListShape& shape) {
  odd = false;
  size_t lists = 0;
  while (lists < n) {
    // The length: plain, or the list is left to someone else.
    const char* d = skip_space(p, end);
    if (d == end) break;
    bool negative = *d == '-';
    if (*d == '-' || *d == '+') {
      if (d + 1 == end) break;
      ++d;
    }
    if (!is_digit(*d)) {
      odd = true;
      break;
    }
    // Leading zeros take no part in the value.
    while (d + 1 != end && *d == '0' && is_digit(d[1])) ++d;
    const char* digits = d;
    int64_t magnitude = 0;
    for (; d != end && is_digit(*d); ++d) {
      if (d - digits < 10) magnitude = magnitude * 10 + (*d - '0');
    }
    if (d == end) break;
    if (d - digits > 10 || magnitude > (int64_t{1} << 31) - !negative) {
      odd = true;
      break;
    }
    int64_t length = negative ? -magnitude : magnitude;
    if (length < shape.shortest || length > shape.longest) {
      odd = true;
      break;
    }
    auto values = static_cast<size_t>(length > 0 ? length : 0) * shape.per_item;
    const char* q = d;
    if (values > 0 && skip_ints(q, end, values, odd) < values) break;
    p = q;
    ++lists;
  }
  return lists;
}

size_t skip_words(const char*& p, const char* end, size_t n) {
  size_t passed = 0;
  const char* q = p;
  while (passed < n) {
    q = find_space(skip_space(q, end), end);
    if (q == end) break;
    ++passed;
    p = q;
  }
  return passed;
}

size_t skip_lines(const char*& p, const char* end, size_t n) {
  size_t passed = 0;
  while (passed < n) {
    const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
    if (!lf) break;
    p = static_cast<const char*>(lf) + 1;
    ++passed;
  }
  return passed;
}

size_t count_lines(const char* p, const char* end) {
  size_t lines = 0;
  for (; p != end; ++p) lines += *p == '\n';
  return lines;
}

const char* find_byte(const char* p, const char* end, char c) {
  // Near matches a byte at a time; a longer search is memchr's.
  const char* near = end - p > 16 ? p + 16 : end;
  for (; p != near; ++p) {
    if (*p == c) return p;
  }
  const void* found = std::memchr(p, static_cast<unsigned char>(c), end - p);
  return found ? static_cast<const char*>(found) : end;
}

size_t common_prefix(const char* a, const char* b, size_t n) {
  size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

void match_masks(const char* window, size_t words, const char* s, size_t n, uint64_t* masks) {
  for (size_t j = 0; j < n; ++j) {
    for (size_t w = 0; w < words; ++w) {
      uint64_t mask = 0;
      for (unsigned i = 0; i < 64; ++i) mask |= uint64_t{window[64 * w + i] == s[j]} << i;
      masks[words * j + w] = mask;
    }
  }
}

// The integers of scan_i32 and scan_u64, by their rules (kernels.h), a
// byte at a time; kMost is the most digits taken.
template <class Value, unsigned kMost, class Convert>
size_t scan_integers(const char*& p, const char* end, Value* out, size_t max, Convert convert) {
  size_t n = 0;
  for (; n < max; ++n) {
    const char* q = skip_space(p, end);
    if (q == end) break;
    bool negative = *q == '-';
    const char* d = q + (*q == '-' || *q == '+');
    unsigned length = 0;
    while (d + length < end && length <= kMost && digits::is_digit(d[length])) ++length;
    // Some digits, not too many, and the byte after them there.
    if (length == 0 || length > kMost || d + length == end) break;
    if (!convert(negative, d, length, out[n])) break;
    p = d + length;
  }
  return n;
}

size_t scan_i32(const char*& p, const char* end, int32_t* out, size_t max) {
  return scan_integers<int32_t, 10>(
      p, end, out, max, [](bool negative, const char* d, unsigned length, int32_t& value) {
        uint64_t magnitude = digits::up_to_19(d, length);
        if (magnitude > (uint64_t{1} << 31) - !negative) return false;
        value = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                              : static_cast<int64_t>(magnitude));
        return true;
      });
}

size_t scan_u64(const char*& p, const char* end, uint64_t* out, size_t max) {
  return scan_integers<uint64_t, 20>(
      p, end, out, max, [](bool negative, const char* d, unsigned length, uint64_t& value) {
        // Below 10^19 the value is exact; a twentieth digit may pass 2^64
        // and wraps, as reading a digit at a time does.
        value = digits::up_to_19(d, length < 19 ? length : 19);
        if (length == 20) value = value * 10 + static_cast<unsigned>(d[19] - '0');
        if (negative) value = -value;  // modulo 2^64
        return true;
      });
}

int64_t sum_i32(const int32_t* v, size_t n, uint64_t& magnitudes) {
  int64_t sum = 0;
  magnitudes = 0;
  for (size_t i = 0; i < n; ++i) {
    sum += v[i];
    magnitudes += v[i] < 0 ? -static_cast<int64_t>(v[i]) : v[i];
  }
  return sum;
}

size_t count_greater(const int32_t* v, size_t n, int32_t t) {
  size_t count = 0;
  for (size_t i = 0; i < n; ++i) count += v[i] > t;
  return count;
}

}  // namespace

char* kernels_detail::portable_decimal_lines(char* to, const uint64_t* v, size_t n,
                                             bool as_signed) {
  for (size_t i = 0; i < n; ++i) {
    to = as_signed ? decimal::digits(to, static_cast<int64_t>(v[i])) : decimal::digits(to, v[i]);
    *to++ = '\n';
  }
  return to;
}

size_t kernels_detail::portable_trade_totals(const uint64_t* pairs, size_t n, uint64_t* totals) {
  for (size_t i = 0; i < n; ++i) {
    int64_t total = 0;
    if (trade_total(static_cast<int64_t>(pairs[2 * i]), static_cast<int64_t>(pairs[2 * i + 1]),
                    total) != Trade::ok) {
      return i;
    }
    totals[i] = static_cast<uint64_t>(total);
  }
  return n;
}

const Kernels kernels_detail::scalar = {
    .name = "scalar",
    .skip_space = skip_space,
    .find_space = find_space,
    .take_words = take_words,
    .skip_ints = skip_ints,
    .skip_numbers = skip_numbers,
    .skip_words = skip_words,
    .skip_lines = skip_lines,
    .skip_lists = skip_lists,
    .count_lines = count_lines,
    .find_byte = find_byte,
    .common_prefix = common_prefix,
    .match_masks = match_masks,
    .scan_i32 = scan_i32,
    .scan_u64 = scan_u64,
    .sum_i32 = sum_i32,
    .count_greater = count_greater,
    .decimal_lines = kernels_detail::portable_decimal_lines,
    .trade_totals = kernels_detail::portable_trade_totals,
};

}  // namespace io
