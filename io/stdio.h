// The program's standard input and output. Reading flushes pending output
// first, so answers are out before the program waits for more input.
#pragma once

#include "io/fail.h"
#include "io/input.h"
#include "io/output.h"

namespace io {

extern Output out;
extern Input in;

// Delivers the pending output and returns the exit status for main: 0, as a
// failed write has already ended the program.
int finish();

// A fault in the standard input, placed where it stands: in.fail() with
// the message made of the parts.
template <class... Parts>
[[noreturn]] void fail(const Parts&... parts) {
  Message message;
  (message << ... << parts);
  in.fail(message);
}

}  // namespace io
