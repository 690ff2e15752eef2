// What aboveavg --help prints about the program.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "aboveavg",
    "For each list, the percentage of its values above the list's mean.",
    "Input: a count of lists, then each list as a length (1 to 1012) followed by\n"
    "that many integers in the signed 32-bit range. Output: per list the\n"
    "percentage, single precision, with three decimals and '%'.\n",
    "  $ printf '1\\n5 50 50 70 80 100\\n' | aboveavg\n"
    "  40.000%\n"
    "  $ aboveavg lists.txt\n",
};
