/*
 * Defines the program's standard streams and the call that ends reading and writing.
 */
#include "io/stdio.h"

#include <unistd.h>

namespace io {

// Defined before `in`, so it is constructed before `in` takes its address.
Output out(STDOUT_FILENO);
Input in(STDIN_FILENO, &out);

int finish() {
  // Input is finished before the flush, so the pending output is delivered last.
  in.finish_reading();
  out.flush();
  return 0;
}

}  // namespace io
