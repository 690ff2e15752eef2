// What barter --help prints about the program.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "barter",
    "For each pair N K, the total from N units when every K are traded for one more.",
    "Input: pairs N K of integers separated by whitespace. A number is an optional\n"
    "+ or - (whitespace may follow it) and decimal digits, taken modulo 2^64 as a\n"
    "signed 64-bit value. Output: per pair one line, N when N < K, else N plus\n"
    "every unit gained by trading K units for one, again and again. K < 2 (with\n"
    "N >= K) and a total beyond the signed 64-bit range are errors.\n"
    "The input ends quietly, with status 0, at the first byte where a number\n"
    "cannot begin (a letter, a '.', a byte-order mark); nothing after it is read.\n",
    "  $ printf '4 3\\n10 3\\n' > pairs.txt\n"
    "  $ echo '100 5' | barter pairs.txt -\n"
    "  5\n"
    "  14\n"
    "  124\n",
};
