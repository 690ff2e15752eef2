// What arrangements --help prints about the program.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "arrangements",
    "For each word, the number of distinct arrangements of its bytes.",
    "Input: a count, then that many words (up to 31 bytes each, separated by\n"
    "whitespace). Output: one line per word, \"Data set N: COUNT\", where COUNT is\n"
    "L! / (m1! m2! ...) for a word of L bytes whose distinct bytes occur m1, m2,\n"
    "... times; exact up to 22 bytes, the double-precision steps beyond.\n"
    "Nothing after the last word is read.\n",
    "  $ printf '2\\nab\\n' > words.txt\n"
    "  $ echo mississippi | arrangements words.txt -\n"
    "  Data set 1: 2\n"
    "  Data set 2: 34650\n",
};
