// How a run answers: what the command line and the environment asked for,
// gathered once by the command line (cli::start) and passed to the
// pipeline as one value.
#pragma once

#include <cstddef>

#include "io/input.h"

namespace parallel {

// The most threads --threads and FILTERS_THREADS take (cmake/facts.cmake).
constexpr unsigned kMaxThreads = FILTERS_MAX_THREADS;

struct Settings {
  // The threads asked for (--threads, FILTERS_THREADS), or 0 for the
  // default: the processors this process may use, as long as they are
  // free and the input is large.
  unsigned threads = 0;
  // The most bytes of input a block holds: fewer for tests that want many
  // blocks from a small input (FILTERS_BLOCK_BYTES).
  size_t block_bytes = io::Input::kSize;
  // For tests: as many threads as asked, even more than there are
  // processors (FILTERS_THREADS_BEYOND_PROCESSORS), so that races show
  // on a small machine.
  bool beyond_processors = false;
  // For tests: where the pipeline says how it answered (FILTERS_REPORT):
  // the threads that answered, the chunks, the turns it took.
  const char* report = nullptr;
  // Each answer written at once, with one thread (--line-buffered).
  bool line_buffered = false;
};

}  // namespace parallel
