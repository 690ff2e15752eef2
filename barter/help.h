// What barter --help prints about the program.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "barter",
    "For each pair N K, the units obtained from N when every K are traded for one more.",
    "Input: integers separated by whitespace, read in pairs N K. A number is an\n"
    "optional + or - (blanks may follow it) and decimal digits, read modulo 2^64\n"
    "as a signed 64-bit value. Output: one line per pair, the total: N itself\n"
    "when N < K, else N plus every unit gained by trading K units for one,\n"
    "again and again.\n"
    "The input ends quietly, with status 0, at the first byte where a number\n"
    "cannot begin (a letter, a '.', a byte-order mark): what follows is not read.\n"
    "A pair with K < 2 and N >= K, or a total beyond the signed 64-bit range,\n"
    "is an error.\n",
    "  $ printf '4 3\\n10 3\\n' | barter\n"
    "  5\n"
    "  14\n"
    "  $ barter pairs.txt\n",
};
