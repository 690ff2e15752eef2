// The command line every program shares: PROG [OPTION]... [FILE]...
//
// FILEs are read in order as one continuous input ("-" or none: standard
// input). Options: --help (or -h), --version, --line-buffered,
// --threads=N, each also under any abbreviation that names it alone, and
// "--" to end them.
// Bad usage is reported before anything is read, with exit status 2.
#pragma once

#include "parallel/settings.h"

namespace cli {

// What --help says of one program itself: its name, what it computes in
// one line, and what it reads and writes in a few. --help adds the usage,
// the options, the exit statuses and where the manual page is.
struct Help {
  const char* name;
  const char* summary;  // one line, without a line feed
  const char* about;    // a few lines, each ending in a line feed
};

// Takes the command line and the environment: answers --help and
// --version and exits, exits with status 2 on bad usage, and otherwise
// sets up the program's name in messages, its output (line-buffered or
// not) and its input (the FILEs), and returns how the run is to answer.
parallel::Settings start(int argc, char** argv, const Help& help);

}  // namespace cli
