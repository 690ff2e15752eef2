// Every core on one input, the answers in input order.
//
// The input is cut into chunks of whole instances, each answered into a
// buffer of its own and written out in order. Every thread does the same
// things, the calling one included, and no thread only waits on the
// others:
//
//   read    a thread takes the next block of a regular file (a claim) and
//           reads it with pread(2) into a buffer of its own, while other
//           threads read, cut and answer theirs. Other inputs (a pipe, a
//           terminal) are read by the thread that cuts.
//   cut     one thread at a time holds the input: it joins its block to
//           the bytes left after the last cut, finds where the last whole
//           instance ends with the program's split(), and hands those
//           bytes over as a chunk, without copying them; the bytes after
//           the cut stay for the next block. This is the only part done
//           in input order, and it costs a scan for instance ends.
//   answer  the thread that cut a chunk answers it at once, while its bytes
//           are still in its cache.
//   write   whichever thread finds the oldest chunk answered writes it (and
//           the answered ones after it), so that answers leave in order,
//           mostly from the cache of the thread that made them.
//
// A block read ahead is used only where the input still stands where the
// block begins: where the input was read otherwise meanwhile (an instance
// longer than the room before a block, an answer alone), the blocks read
// ahead are dropped, and read again.
//
// A thread that finds nothing to do (no chunk free for the next cut) while
// the oldest chunk is still being answered does not wait for it: it
// answers that chunk again itself, into a second buffer, and the first of
// the two to finish is written. On a busy machine the thread answering it
// may be waiting for a processor for milliseconds; on a quiet one this
// happens only at the end of the input. A thread waiting for its turn to
// cut spins for a moment before it sleeps: a cut is short, and waking a
// thread takes about as long.
//
// One thread answers alone, from the input itself, where the cutting is
// not sure of what comes next: an instance split() marks `odd`, one longer
// than a block, one that runs from one file into the next, the end of the
// input, a file that cannot be read. First every chunk before is answered
// and written; then the program's answer() takes exactly one instance (or
// what is left, at the end), and the cutting goes on after it. A run of
// unusual instances is answered alone a growing number at a time.
//
// While other tasks keep every processor busy, more threads only take
// turns with them and lose time to their waits: the default number of
// threads then answers alone, a few megabytes at a time, looking at the
// processors again after each (an explicit --threads=N is kept).
//
// The memory is one budget whatever the number of threads: the chunks'
// blocks together hold a few megabytes, and so do their answers (a chunk
// takes fewer instances when its answers could pass its share).
//
// Driven a line at a time, the program still answers each line before it
// waits for the next: before a read that would wait, what is buffered is
// cut and answered, and every answer is written.
//
// The answers are the bytes one thread writes, and a fault (or any
// exception) is reported as one thread reports it: the answers before it
// are written first, nothing after it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/input.h"
#include "io/output.h"

namespace parallel {

// The number of threads that answer: --threads, else the default (the
// processors this process may run on, capped by its CPU quota). No more
// threads than that default are started, whatever is asked.
void set_threads(unsigned n);
unsigned threads();

// The most bytes of input a chunk holds: io::Input::kSize, or fewer for
// tests that want many chunks (and instances longer than a block) from a
// small input (FILTERS_BLOCK_BYTES).
void set_block_bytes(size_t n);

// What the pipeline needs of a program.
//
// The contract between split() and answer(): every instance split() passes
// is read by answer() from exactly those bytes, as one thread reading the
// whole input would read it, and gives the same answer and the same fault.
// Where split() cannot be sure of that (a value it does not read the way
// answer() does, a fault, anything unusual), it stops before the instance
// and sets `odd`: that instance is then answered by answer() from the
// input itself.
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

// Answers `count` instances of the program from io::in to io::out,
// numbered from `first`: with threads() threads, or with the calling
// thread alone when that is one or answers go out one at a time
// (--line-buffered).
void run(const Program& program, uint64_t first, uint64_t count);

}  // namespace parallel
