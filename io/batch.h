// A counted batch: its count comes first, and once that many instances are
// answered nothing more is read. What is left is said in notes on standard
// error, the exit status staying 0:
//
//   <program>: f:4: the count of 2 was reached; the rest is not read
//   <program>: g: not read: the count of 2 was reached in f
//
// the first where bytes other than whitespace are left in the regular file
// the count was reached in (a pipe or a terminal is not read on: its writer
// may never end it), the second for each FILE named after it that may hold
// bytes. Those FILEs are opened all the same, without being read, and one
// that cannot be opened is a failure, reported alone (status 1).
#pragma once

#include <cstdint>

#include "io/input.h"

namespace io {

// The leading "%d" count. An empty or whitespace-only input is an empty
// batch: 0. Anything else that is not an integer ends the program with
// "count: <what went wrong>". A negative count is an empty batch too, which
// finish_batch() notes.
int32_t read_count(Input& in);

// After the last instance of a batch of `count`: ends the program where
// the reading met a FILE that fails, or one named after it cannot be
// opened; otherwise says what is not read, as above, and for a negative
// count "count -2 is negative: nothing is answered" in place of the first.
void finish_batch(Input& in, int32_t count);

}  // namespace io
