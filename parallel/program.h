// What the pipeline needs of a program: answering instances, and finding
// where they end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/input.h"
#include "io/output.h"

namespace parallel {

// The contract between split() and answer(): every instance split() passes
// is read by answer() from exactly those bytes, as one thread reading the
// whole input would read it, and gives the same answer and the same fault.
// Where split() cannot be sure of that (a fault, anything it cannot read
// the way answer() does), it stops before the instance and sets `odd`:
// that instance is then answered by answer() from the input itself.
class Program {
 public:
  // Answers instances first, first + 1, ..., at most `count` of them, from
  // `in` to `out`; returns how many, fewer only where the input ends (or
  // the program stops) where an instance would begin. Leaves `in` right
  // after the last instance it answered. A fault goes to in.fail().
  virtual uint64_t answer(io::Input& in, io::Output& out, uint64_t first, uint64_t count) const = 0;

  // Moves p past up to n whole instances of [p, end), p standing where
  // one begins; returns how many. Sets `odd` when an instance it could
  // not be sure of kept it from passing n (see above).
  virtual uint64_t split(const char*& p, const char* end, uint64_t n, bool& odd) const = 0;

  // The most bytes one answer takes.
  virtual size_t answer_size() const = 0;

  // Whether whitespace after an instance belongs to none (for all but
  // programs that read whole lines).
  virtual bool whitespace_between() const { return true; }

 protected:
  ~Program() = default;
};

// No count: instances until the input ends.
constexpr uint64_t kUntilTheEnd = UINT64_MAX;

}  // namespace parallel
