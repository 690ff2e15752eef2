#include "io/output.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "io/fail.h"

namespace io {

void Output::write_through(std::string_view bytes) {
  while (bytes.size() > size_ - len_) {
    size_t n = size_ - len_;
    std::memcpy(buf_ + len_, bytes.data(), n);
    len_ = size_;
    bytes.remove_prefix(n);
    flush();
  }
  std::memcpy(buf_ + len_, bytes.data(), bytes.size());
  len_ += bytes.size();
}

namespace {

constexpr uint32_t kPowersOf10[] = {1,      10,      100,      1000,      10000,
                                    100000, 1000000, 10000000, 100000000, 1000000000};

// The magnitude of `value` times 10^precision, rounded to nearest, ties to
// even, on its exact binary value: value = m * 2^e, so the product is
// m * 10^precision / 2^-e, rounded by its remainder. For magnitudes below
// 2^32 and precisions up to 9 (the result then stays below 2^62), which
// covers the percentages of aboveavg; false for the rest.
bool scaled(double value, int precision, uint64_t& out) {
  uint64_t bits = std::bit_cast<uint64_t>(value) & ~(uint64_t{1} << 63);
  int exponent = static_cast<int>(bits >> 52);  // biased: 1023 is 2^0
  if (exponent >= 1023 + 32 || precision > 9) return false;
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (exponent != 0) {
    mantissa |= uint64_t{1} << 52;
  } else {
    exponent = 1;  // subnormal
  }
  if (std::countr_zero(mantissa) >= static_cast<int>(std::bit_width(kPowersOf10[precision]))) {
    // The mantissa's significant bits and those of 10^precision fit in 53
    // together (as a float widened to double always does at precision 3),
    // so the product is exact in double (a fused multiply-add of the next
    // step gives the same sum), and below 2^52 adding 2^52 and taking it
    // away rounds it to an integer, ties to even.
    double product = std::fabs(value) * kPowersOf10[precision];
    if (product < 0x1p52) {
      out = static_cast<uint64_t>(static_cast<int64_t>(product + 0x1p52 - 0x1p52));
      return true;
    }
  }
  int shift = 1075 - exponent;  // value = mantissa / 2^shift, shift > 20
  __extension__ using U128 = unsigned __int128;
  U128 product = U128{mantissa} * kPowersOf10[precision];
  if (shift >= 120) {
    out = 0;  // below 2^-67 even times 10^9: nearer 0 than anything else
    return true;
  }
  U128 whole = product >> shift;
  U128 rest = product - (whole << shift);
  U128 half = U128{1} << (shift - 1);
  out = static_cast<uint64_t>(whole + (rest > half || (rest == half && (whole & 1))));
  return true;
}

}  // namespace

void Output::fixed(double value, int precision) {
  // A whole number prints as its integer digits; as an integer it is
  // quicker to format. Minus zero keeps its sign the general way.
  constexpr double k2to63 = 9223372036854775808.0;
  if (precision == 0 && value > -k2to63 && value < k2to63 &&
      value == static_cast<double>(static_cast<int64_t>(value)) &&
      !(value == 0 && std::signbit(value))) {
    integer(static_cast<int64_t>(value));
    return;
  }
  uint64_t digits;
  if (precision > 0 && scaled(value, precision, digits)) {
    // The sign stays on a value that rounds to zero, as printf keeps it.
    room(kIntegerRoom + 12);
    char* p = buf_ + len_;
    if (std::signbit(value)) *p++ = '-';
    if (precision < 8 && digits < 100000000) {
      // All the digits in one word: the whole part's leading zeros
      // dropped but for its last digit, the point, then the fraction's.
      uint64_t word = decimal::eight_digits(static_cast<uint32_t>(digits));
      unsigned whole = 8 - precision;
      unsigned zeros =
          std::min<unsigned>(std::countr_zero(word ^ 0x3030303030303030) / 8, whole - 1);
      uint64_t head = word >> 8 * zeros;
      std::memcpy(p, &head, 8);
      p += whole - zeros;
      *p++ = '.';
      uint64_t fraction = word >> 8 * whole;
      std::memcpy(p, &fraction, 8);
      len_ = p + precision - buf_;
      return;
    }
    uint32_t scale = kPowersOf10[precision];
    p = decimal::digits(p, digits / scale);
    *p++ = '.';
    // The fraction's digits with their leading zeros: scale + fraction has
    // exactly precision + 1 digits, the first of them a 1.
    char fraction[16];
    decimal::digits(fraction, uint64_t{scale} + digits % scale);
    std::memcpy(p, fraction + 1, precision);
    len_ = p + precision - buf_;
    return;
  }
  // A double has at most 309 integer digits.
  room(330 + precision);
  len_ = std::to_chars(buf_ + len_, buf_ + size_, value, std::chars_format::fixed, precision).ptr -
         buf_;
}

void Output::write_out(std::string_view bytes) {
  flush();
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) die(Message() << "write error: " << std::strerror(n < 0 ? errno : EIO));
    done += static_cast<size_t>(n);
  }
}

void Output::flush() {
  if (fd_ < 0) {
    // In memory: twice the room, the bytes kept.
    std::unique_ptr<char[]> larger(new char[2 * size_]);
    std::memcpy(larger.get(), buf_, len_);
    storage_ = std::move(larger);
    buf_ = storage_.get();
    size_ *= 2;
    return;
  }
  size_t done = 0;
  while (done < len_) {
    ssize_t n = ::write(fd_, buf_ + done, len_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) die(Message() << "write error: " << std::strerror(n < 0 ? errno : EIO));
    done += n;
  }
  len_ = 0;
}

}  // namespace io
