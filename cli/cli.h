// The command line every program shares: PROG [OPTION]... [FILE]...
//
// FILEs are read in order as one continuous input ("-" or none: standard
// input). Options: --help, --version, --line-buffered, each also under any
// abbreviation that names it alone, and "--" to end them. Bad usage is
// reported before anything is read, with exit status 2.
#pragma once

namespace cli {

// What --help says about one program; the options, the FILE operands and
// the exit statuses are the same for all and added to it.
struct Help {
  const char* name;
  const char* summary;  // what the program computes, one sentence
  const char* format;   // the input and the output, as paragraphs
  const char* example;  // a shell command and what it prints
};

// Takes the command line: answers --help and --version and exits, exits
// with status 2 on bad usage, and otherwise sets up the program's name in
// messages, its output (line-buffered or not) and its input (the FILEs).
void start(int argc, char** argv, const Help& help);

}  // namespace cli
