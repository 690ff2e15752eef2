// Every core on one input, the answers in input order: the input is read in
// blocks and cut where instances end, each block's whole instances are
// answered by whichever thread is free, into a buffer of their own, and the
// buffers are written out in order. The cuts need only where tokens and
// lines end, which the splitting kernels find a block at a time.
//
// The answers are the bytes one thread writes, and a fault is reported as
// one thread reports it: the answers before it are written first, nothing
// after it. Where the cutting is not sure (something unusual in the input,
// a fault perhaps, an instance longer than a block or running from one
// file into the next, the end of the input in the middle of an instance),
// the blocks before are answered and written, and one thread goes on from
// there to the end as it would have from the start.
//
// Driven a line at a time, the program still answers each line before it
// waits for the next: before a read that would wait, every answer to the
// input before it is written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/input.h"
#include "io/output.h"

namespace parallel {

// The number of threads that answer: --threads, else the processors this
// process may run on.
void set_threads(unsigned n);
unsigned threads();

// What the pipeline needs of a program.
class Program {
 public:
  // Answers instances first, first + 1, ..., at most `count` of them (or
  // until the input ends where an instance would begin), from `in` to
  // `out`. A fault goes to in.fail().
  virtual void answer(io::Input& in, io::Output& out, uint64_t first, uint64_t count) const = 0;

  // Moves p past up to n whole instances of [p, end), p standing where
  // one begins; returns how many. Sets `odd` when something it does not
  // know how to cut kept it from passing n.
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

// Answers `count` instances of the program from io::in to io::out,
// numbered from `first`: with threads() threads, or with the calling
// thread alone when that is one or answers go out one at a time
// (--line-buffered).
void run(const Program& program, uint64_t first, uint64_t count);

}  // namespace parallel
