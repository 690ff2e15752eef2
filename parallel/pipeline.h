// Every core on one input, the answers in input order.
//
// The input is cut into chunks of whole instances, each answered into a
// buffer of its own and written out in order. Every thread does the same
// things, the calling one included, and no thread only waits on the
// others:
//
//   read    a thread claims the next block of a regular file and reads it
//           with pread(2) into a buffer of its own, while other threads
//           cut and answer theirs (read_ahead.h). Other inputs (a pipe, a
//           terminal) are read by the thread that cuts.
//   cut     one thread at a time holds the input: it joins its block to
//           the bytes left after the last cut, finds where the last whole
//           instance ends with the program's split(), and hands those
//           bytes over as a chunk, without copying them (cutter.h). This
//           is the only part done in input order.
//   answer  the thread that cut a chunk answers it at once, while its bytes
//           are still in its cache.
//   write   whichever thread finds the oldest chunk answered writes it (and
//           the answered ones after it), so that answers leave in order
//           (order.h).
//
// A thread that finds nothing to do while the oldest chunk is still being
// answered does not wait for it: it answers that chunk again itself, into
// a second buffer, and the first of the two to finish is written. On a
// busy machine the thread answering it may be waiting for a processor for
// milliseconds; on a quiet one this happens only at the end of the input.
//
// The threads answer only where they pay; elsewhere the thread that holds
// the input answers alone, from the input itself, exactly as one thread
// would (cutter.h says when): before the input has shown that it is large
// (its first megabyte), through a file with little left (many small
// FILEs), and, with the default number of threads, while the machine
// keeps them waiting for processors (load.h). An instance the cutting
// cannot pass whole (one longer than a block, one that runs on into the
// next file, a fault) is answered alone too, once every chunk before it
// is written.
//
// The memory is one budget whatever the number of threads (memory.h),
// owned by the pipeline and given back when it ends; where the system
// cannot give it, fewer threads answer, down to one.
//
// Driven a line at a time, the program still answers each line before it
// waits for the next: before a read that would wait, what is buffered is
// cut and answered, and every answer is written.
//
// The answers are the bytes one thread writes, and a fault (or any
// exception) is reported as one thread reports it: the answers before it
// are written first, nothing after it.
#pragma once

#include <cstdint>

#include "parallel/program.h"
#include "parallel/settings.h"

namespace parallel {

// Answers `count` instances of the program from io::in to io::out,
// numbered from `first`, as the settings ask: with one thread where they
// ask for one or for each answer to go out at once (--line-buffered),
// else with as many as pay.
void run(const Program& program, const Settings& settings, uint64_t first, uint64_t count);

}  // namespace parallel
