// What cubesum --help says of the program itself; cli::start adds the
// usage, the options and the exit statuses. The whole description is its
// manual page, man/cubesum.1.in.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "cubesum",
    "Sums of cubes modulo 2^64.",
    "Reads numbers N, separated by whitespace, and writes for each, one a\n"
    "line, 1^3 + 2^3 + ... + N^3 modulo 2^64: 7 gives 784. It stops, with a\n"
    "note, at the first byte where no number can begin.\n",
};
