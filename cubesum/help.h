// What cubesum --help prints about the program.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "cubesum",
    "For each n, 1^3 + 2^3 + ... + n^3 modulo 2^64.",
    "Input: integers separated by whitespace. A number is an optional + or -\n"
    "(whitespace may follow it) and decimal digits, taken modulo 2^64: -1 is\n"
    "2^64 - 1. Output: per number one line, the sum of cubes modulo 2^64.\n"
    "The input ends quietly, with status 0, at the first byte where a number\n"
    "cannot begin (a letter, a '.', a byte-order mark); nothing after it is read.\n",
    "  $ printf '2\\n3\\n' > numbers.txt\n"
    "  $ echo 7 | cubesum numbers.txt -\n"
    "  9\n"
    "  36\n"
    "  784\n",
};
