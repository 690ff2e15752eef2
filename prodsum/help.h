// What prodsum --help prints about the program.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "prodsum",
    "For each case, the sum of first * third over its records.",
    "Input: a count of cases; each case is a record count followed by that many\n"
    "records of three integers (first, middle, third) in the signed 32-bit\n"
    "range. Output: per case the sum of the products first * third, each within\n"
    "the signed 32-bit range, as a whole number (a double: exact up to 2^53).\n"
    "Nothing after the last case is read.\n",
    "  $ printf '1\\n2\\n1 2 3\\n' > cases.txt\n"
    "  $ echo '4 5 6' | prodsum cases.txt -\n"
    "  27\n",
};
