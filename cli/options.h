// Long options as getopt_long takes them: "--name" in full or abbreviated
// to any prefix that names one option alone, and the argument of an option
// that takes one either after "=" ("--name=value") or as the next
// command-line argument ("--name value"); an option without an argument
// may also have a one-letter name ("-h"), given alone.
#pragma once

#include <span>
#include <string_view>

#include "io/fail.h"

namespace cli {

// One row of a program's table of long options.
struct Option {
  std::string_view name;  // without the leading "--"
  bool takes_argument = false;
  char letter = 0;  // its one-letter name, if any, without the leading "-"
};

// An option as the command line gives it.
struct Given {
  const Option* option = nullptr;  // nullptr: bad usage
  std::string_view value;          // its argument, for an option that takes one
  int arguments = 1;               // the command-line arguments it takes: 1 or 2
};

// Matches `arg`, an argument that starts with '-' and is more than "-" or
// "--", against `options`. A name given in full is that option, even where
// it begins a longer name; otherwise it must begin exactly one name. "-x"
// is the option whose letter is x, if any; letters are not grouped ("-hx"
// is unrecognized). `next` is the
// command-line argument after `arg` (nullptr: none). On bad usage, the
// result has no option and `error` says why, as one of
//   unrecognized option '--x'
//   option '--x' is ambiguous; possibilities: '--xa' '--xb'
//   option '--xa' requires an argument
//   option '--xa' doesn't allow an argument
// where what was typed is shown as it is and an option found by its full
// name.
Given match_option(std::span<const Option> options, std::string_view arg, const char* next,
                   io::Message& error);

}  // namespace cli
