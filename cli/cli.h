// The command line every program shares: PROG [OPTION]... [FILE]...
//
// FILEs are read in order as one continuous input ("-" or none: standard
// input). Options: --help, --version, --line-buffered, --threads=N, each
// also under any abbreviation that names it alone, and "--" to end them.
// Bad usage is reported before anything is read, with exit status 2.
#pragma once

namespace cli {

// What --help prints for one program: its description and the one every
// program shares, made from about/ when the build is configured (see
// about/about.cmake). The text comes in parts, up to a null; between two
// parts, the most threads --threads takes is written.
struct Help {
  const char* name;
  const char* const* text;
};

// Takes the command line: answers --help and --version and exits, exits
// with status 2 on bad usage, and otherwise sets up the program's name in
// messages, its output (line-buffered or not) and its input (the FILEs).
void start(int argc, char** argv, const Help& help);

}  // namespace cli
