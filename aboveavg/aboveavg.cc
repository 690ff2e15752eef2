// aboveavg: for each list of integers on standard input, the percentage of
// its values that lie strictly above the list's mean, with three decimals
// and a percent sign. The input is a count of lists, then each list as a
// length followed by that many values. The mean and the percentage are
// single-precision values, and their roundings decide the printed digits.

#include <cmath>
#include <cstdint>

#include "aboveavg/help.h"
#include "aboveavg/percentages.h"
#include "io/batch.h"
#include "io/ints.h"
#include "io/scan.h"
#include "io/stdio.h"
#include "kernels/kernels.h"
#include "parallel/pipeline.h"
#include "parallel/split.h"

namespace {

// Reads the length of the given list: 1 to io::kMaxListLength values.
int read_length(io::Input& in, io::Ints& ints, uint64_t list) {
  int n = 0;
  io::Scan result = ints.next(n);
  if (result != io::Scan::ok) io::fail_scan(in, result, "list ", list, ": length");
  if (n < 1 || n > io::kMaxListLength) {
    ints.settle();
    if (n < 1) io::fail(in, "list ", list, ": length ", n, " is less than 1");
    io::fail(in, "list ", list, ": length ", n, " is more than ", io::kMaxListLength);
  }
  return n;
}

}  // namespace

// The mean of a[0 .. n), n >= 1. Each partial sum is a float holding an
// integer below 2^42 in magnitude, so value + sum is exact in double and is
// rounded to single precision once, as the sum is stored. The quotient is
// rounded to double and then to float; with 53 >= 2 * 24 + 2 bits that
// equals rounding the exact quotient to float directly.
//
// Where the magnitudes add up to less than 2^24, every partial sum is an
// integer a float holds exactly, so no rounding ever changes it and the
// float sum is the integer sum: then the integers are added instead, in
// vector lanes and in any order, with no chain of conversions from one
// addition to the next.
float avg(const int* a, int n) {
  uint64_t magnitudes = 0;
  int64_t total = io::kernels().sum_i32(a, n, magnitudes);
  float sum = static_cast<float>(total);
  if (magnitudes >= uint64_t{1} << 24) {
    sum = 0;
    for (int i = 0; i < n; ++i) sum = static_cast<float>(static_cast<double>(a[i]) + sum);
  }
  return static_cast<float>(static_cast<double>(sum) / n);
}

namespace {

// How many of a[0 .. n) lie strictly above `mean`.
size_t count_above(const int* a, int n, float mean) {
  // An integer lies above the mean exactly when it lies above the mean's
  // floor, so the values are compared as integers (converting them to
  // float instead could round one onto the mean).
  double floor = std::floor(static_cast<double>(mean));
  if (floor >= INT32_MAX) return 0;
  if (floor < INT32_MIN) return static_cast<size_t>(n);
  return io::kernels().count_greater(a, n, static_cast<int32_t>(floor));
}

class Aboveavg final : public parallel::Program {
 public:
  uint64_t answer(io::Input& in, io::Output& out, uint64_t first, uint64_t count) const override {
    io::Ints ints(in);
    for (uint64_t list = first; list - first < count; ++list) {
      int n = read_length(in, ints, list);
      io::Scan result;
      size_t got;
      const int32_t* values = ints.view(n, got, result);
      if (got < static_cast<size_t>(n)) {
        io::fail_scan(in, result, "list ", list, ": element ", got + 1);
      }
      aboveavg::write_percentage(out, count_above(values, n, avg(values, n)), n);
      out.end_answer();
    }
    // The input stands right after the last list answered.
    ints.settle();
    return count;
  }

  uint64_t split(const char*& p, const char* end, uint64_t n, bool& odd) const override {
    return parallel::split_lists(p, end, n, odd, 1, io::kMaxListLength);
  }

  size_t answer_size() const override { return sizeof "100.000%\n" - 1; }
};

}  // namespace

int main(int argc, char** argv) {
  parallel::Settings settings = cli::start(argc, argv, kHelp);
  int32_t count = io::read_count(io::in);
  parallel::run(Aboveavg(), settings, 1, count > 0 ? static_cast<uint64_t>(count) : 0);
  io::finish_batch(io::in, count);
  return io::finish();
}
