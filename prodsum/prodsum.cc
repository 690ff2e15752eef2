// prodsum: reads a count of cases; each case is a record count followed by
// that many records of three integers (first, middle, third). Writes, one
// line per case, the sum of first * third over the case's records, as a
// whole number; the middle value is read and takes no part. Exits after the
// last announced case without reading further.

#include <algorithm>
#include <cstdint>

#include "io/batch.h"
#include "io/scan.h"
#include "io/stdio.h"
#include "parallel/pipeline.h"
#include "parallel/split.h"
#include "prodsum/help.h"

namespace {

// Checks the product of one record, first * third, formed in signed 32-bit
// arithmetic: one that does not fit is rejected rather than wrapped.
int32_t product(const io::Input& in, const int32_t* record, uint64_t number, int64_t index) {
  int32_t product;
  if (__builtin_mul_overflow(record[0], record[2], &product)) {
    io::fail(in, "case ", number, ": record ", index, ": product of ", record[0], " and ",
             record[2], " is outside the signed 32-bit range");
  }
  return product;
}

// Reads the records of case `number` and sums their products. The sum is a
// double: exact while it stays within 2^53, rounded to nearest at each
// addition beyond that, in the order of the records.
double case_sum(io::Input& in, int32_t records, uint64_t number) {
  constexpr size_t kBatch = 128;  // records taken from the buffer at once
  int32_t values[3 * kBatch];
  double sum = 0.0;
  for (int64_t record = 1; record <= records;) {
    size_t want = static_cast<size_t>(std::min<int64_t>(records - record + 1, kBatch));
    const char* start = in.begin();
    size_t got = io::take_ints(in, values, 3 * want, 3) / 3;
    if (got == 0) {
      // A record at the end of the block, or an unusual one: read it alone.
      io::Scan result;
      size_t fields = io::scan_ints(in, values, 3, result);
      if (fields < 3) {
        const char* field[] = {"first", "middle", "third"};
        io::fail_scan(in, result, "case ", number, ": record ", record, ": ", field[fields],
                      " value");
      }
      sum += product(in, values, number, record++);
      continue;
    }
    for (size_t i = 0; i < got; ++i, ++record) {
      int32_t p;
      if (__builtin_mul_overflow(values[3 * i], values[3 * i + 2], &p)) {
        // Reported at the record's end: the block is still the one it was
        // taken from.
        in.advance(start);
        io::take_ints(in, values, 3 * (i + 1), 3);
        product(in, values + 3 * i, number, record);
      }
      sum += p;
    }
  }
  return sum;
}

class Prodsum final : public parallel::Program {
 public:
  uint64_t answer(io::Input& in, io::Output& out, uint64_t first, uint64_t count) const override {
    for (uint64_t number = first; number - first < count; ++number) {
      int32_t records = io::expect_int(in, "case ", number, ": record count");
      // Every integer digit of the double, as "%.0lf" prints it.
      out.fixed(case_sum(in, records, number), 0);
      out.put('\n');
      out.end_answer();
    }
    return count;
  }

  // A case is a record count, then three integers a record.
  uint64_t split(const char*& p, const char* end, uint64_t n, bool& odd) const override {
    return parallel::split_lists(p, end, n, odd, INT32_MIN, INT32_MAX, 3);
  }

  // A sum of products, each below 2^62 in magnitude, of at most 2^31
  // records: below 2^93, 28 digits and a sign.
  size_t answer_size() const override { return 32; }
};

}  // namespace

int main(int argc, char** argv) {
  parallel::Settings settings = cli::start(argc, argv, kHelp);
  int32_t cases = io::read_count(io::in);
  parallel::run(Prodsum(), settings, 1, cases > 0 ? static_cast<uint64_t>(cases) : 0);
  io::finish_batch(io::in, cases);
  return io::finish();
}
