#include "intstream/intstream.h"

#include "io/scan.h"
#include "kernels/digits.h"
#include "kernels/kernels.h"

namespace intstream {
namespace {

bool is_digit(const char* q, const char* end) {
  return q != end && io::digits::is_digit(static_cast<unsigned char>(*q));
}

// One number where it stands in [p, end), read as Reader::read_bits reads
// it (a sign apart from its digits, any number of digits), where it is
// whole there: the byte after its digits is before end. False, with p
// unchanged, where it is not whole, or not a number, for read_bits to
// read or report.
bool whole_number(const char*& p, const char* end, uint64_t& bits) {
  const char* q = io::past_space(p, end);
  bool negative = q != end && *q == '-';
  if (q != end && (*q == '-' || *q == '+')) q = io::past_space(q + 1, end);
  if (!is_digit(q, end)) return false;
  // Leading zeros add nothing; the digits wrap modulo 2^64, as read_bits'.
  if (*q == '0') q = io::past_zeros(q, end);
  uint64_t value = 0;
  for (; is_digit(q, end); ++q) value = value * 10 + static_cast<uint64_t>(*q - '0');
  if (q == end) return false;
  bits = negative ? -value : value;
  p = q;
  return true;
}

// The kernel's numbers, up to max. Where it stops at a number it leaves (a
// sign apart from its digits, more than 20 digits) that is whole in
// [p, end), that one and a few after it are read one by one, and then the
// kernel's again: an odd number among plain ones does not end a batch,
// and where they come often the kernel is not started for each.
size_t scan_numbers(const char*& p, const char* end, uint64_t* values, size_t max) {
  constexpr int kOneByOne = 8;
  size_t n = 0;
  while (n < max) {
    n += io::kernels().scan_u64(p, end, values + n, max - n);
    int taken = 0;
    while (n < max && taken < kOneByOne && whole_number(p, end, values[n])) {
      ++n;
      ++taken;
    }
    if (taken == 0) break;
  }
  return n;
}

}  // namespace

bool Reader::read(int64_t& value) {
  uint64_t bits;
  if (!read_bits(bits)) return false;
  value = static_cast<int64_t>(bits);  // two's complement, as C++20 defines it
  return true;
}

bool Reader::read(uint64_t& value) {
  return read_bits(value);
}

size_t Reader::read(uint64_t* values, size_t max) {
  if (failed_) return 0;
  const char* p = in_.begin();
  size_t n = scan_numbers(p, in_.end(), values, max);
  in_.advance(p);
  if (n > 0) return n;
  // A number the kernel left: at the end of the block, or unusual.
  return read_bits(values[0]) ? 1 : 0;
}

size_t Reader::take(uint64_t* values, size_t max, size_t group) {
  if (failed_) return 0;
  return io::take_in_groups(in_, scan_numbers, values, max, group);
}

void Writer::write(const uint64_t* values, size_t n, bool as_signed) {
  if (out_.line_buffered()) {
    for (size_t i = 0; i < n; ++i) {
      if (as_signed) {
        write(static_cast<int64_t>(values[i]));
      } else {
        write(values[i]);
      }
    }
    return;
  }
  // A batch of lines written in place.
  constexpr size_t kBatch = io::Output::kSize / io::kDecimalLineRoom / 2;
  for (size_t i = 0; i < n; i += kBatch) {
    size_t batch = n - i < kBatch ? n - i : kBatch;
    char* to = out_.reserve(batch * io::kDecimalLineRoom + io::kDecimalSlack);
    out_.commit(io::kernels().decimal_lines(to, values + i, batch, as_signed));
  }
}

void Reader::note_stop(std::string_view where) const {
  if (stop_ == Stop::end) return;
  io::Message message;
  message << where << "stopped at ";
  if (stop_ == Stop::sign_then_byte || stop_ == Stop::sign_then_end) {
    message << '\'' << stop_sign_ << "' followed by ";
    io::describe_byte(message, stop_byte_);
  } else {
    // The input stands at the byte.
    io::describe_found(message, in_, false);
  }
  message << ": not a number";
  if (stop_byte_ >= 0) message << "; the rest is not read";
  in_.note(message, stop_byte_ >= 0);
}

bool Reader::read_bits(uint64_t& bits) {
  if (failed_) return false;
  int c = io::skip_space(in_);
  bool negative = c == '-';
  bool sign = c == '-' || c == '+';
  if (sign) {
    stop_sign_ = static_cast<char>(c);
    in_.get();
    c = io::skip_space(in_);
  }
  if (c < '0' || c > '9') {
    // The byte stays in the input, where a note about it is placed.
    failed_ = true;
    stop_byte_ = c;
    stop_ = sign ? (c < 0 ? Stop::sign_then_end : Stop::sign_then_byte)
                 : (c < 0 ? Stop::end : Stop::byte);
    return false;
  }
  // Unsigned arithmetic: wraps modulo 2^64 by definition.
  uint64_t value = 0;
  if (c == '0') io::skip_zeros(in_);
  while ((c = in_.get()) >= '0' && c <= '9') value = value * 10 + (c - '0');
  if (c >= 0) in_.unget();
  bits = negative ? -value : value;
  return true;
}

}  // namespace intstream
