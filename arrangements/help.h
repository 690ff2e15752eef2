// What arrangements --help says of the program itself; cli::start adds the
// usage, the options and the exit statuses. The whole description is its
// manual page, man/arrangements.1.in.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "arrangements",
    "Count the distinct arrangements of the bytes of words.",
    "Reads a count, then that many words of at most 31 bytes, and writes for\n"
    "the i-th word \"Data set i: COUNT\", the number of distinct arrangements of\n"
    "its bytes computed in double precision: aab gives 3.\n",
};
