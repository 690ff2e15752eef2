// prodsum: reads a count of cases; each case is a record count followed by
// that many records of three integers (first, middle, third). Writes, one
// line per case, the sum of first * third over the case's records, as a
// whole number; the middle value is read and takes no part. Exits after the
// last announced case without reading further.

#include <algorithm>
#include <cstdint>

#include "io/scan.h"
#include "io/stdio.h"
#include "prodsum/help.h"

namespace {

// Checks the product of one record, first * third, formed in signed 32-bit
// arithmetic: one that does not fit is rejected rather than wrapped.
int32_t product(const int32_t* record, int64_t number, int64_t index) {
  int32_t product;
  if (__builtin_mul_overflow(record[0], record[2], &product)) {
    io::fail("case ", number, ": record ", index, ": product of ", record[0], " and ", record[2],
             " is outside the signed 32-bit range");
  }
  return product;
}

// Reads the records of case `number` and sums their products. The sum is a
// double: exact while it stays within 2^53, rounded to nearest at each
// addition beyond that, in the order of the records.
double case_sum(int32_t records, int64_t number) {
  constexpr size_t kBatch = 128;  // records taken from the buffer at once
  int32_t values[3 * kBatch];
  double sum = 0.0;
  for (int64_t record = 1; record <= records;) {
    size_t want = static_cast<size_t>(std::min<int64_t>(records - record + 1, kBatch));
    const char* start = io::in.begin();
    size_t got = io::take_ints(io::in, values, 3 * want, 3) / 3;
    if (got == 0) {
      // A record at the end of the block, or an unusual one: read it alone.
      io::Scan result;
      size_t fields = io::scan_ints(io::in, values, 3, result);
      if (fields < 3) {
        const char* field[] = {"first", "middle", "third"};
        io::fail_scan(io::in, result, "case ", number, ": record ", record, ": ", field[fields],
                      " value");
      }
      sum += product(values, number, record++);
      continue;
    }
    for (size_t i = 0; i < got; ++i, ++record) {
      int32_t p;
      if (__builtin_mul_overflow(values[3 * i], values[3 * i + 2], &p)) {
        // Reported at the record's end: the block is still the one it was
        // taken from.
        io::in.advance(start);
        io::take_ints(io::in, values, 3 * (i + 1), 3);
        product(values + 3 * i, number, record);
      }
      sum += p;
    }
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  cli::start(argc, argv, kHelp);
  int32_t cases = io::read_count(io::in);
  for (int64_t number = 1; number <= cases; ++number) {
    int32_t records = io::expect_int(io::in, "case ", number, ": record count");
    // Every integer digit of the double, as "%.0lf" prints it.
    io::out.fixed(case_sum(records, number), 0);
    io::out.put('\n');
    io::out.end_answer();
  }
  return io::finish();
}
