// What cubesum --help prints about the program.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "cubesum",
    "For each n, 1^3 + 2^3 + ... + n^3 modulo 2^64.",
    "Input: integers separated by whitespace. A number is an optional + or -\n"
    "(blanks may follow it) and decimal digits, read modulo 2^64. Output: one\n"
    "line per number, the sum of cubes as an unsigned 64-bit value.\n"
    "The input ends quietly, with status 0, at the first byte where a number\n"
    "cannot begin (a letter, a '.', a byte-order mark): what follows is not read.\n",
    "  $ printf '2\\n7\\n' | cubesum\n"
    "  9\n"
    "  784\n"
    "  $ cubesum numbers.txt\n",
};
