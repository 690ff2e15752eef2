// What aboveavg --help prints about the program.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "aboveavg",
    "For each list, the percentage of its values above the list's mean.",
    "Input: a count of lists, then each list as a length (1 to 1012) followed by\n"
    "that many integers in the signed 32-bit range. Output: per list the share of\n"
    "values strictly above the mean, in percent with three decimals and '%'; the\n"
    "sum, the mean and the percentage are rounded to single precision.\n"
    "Nothing after the last list is read.\n",
    "  $ printf '2\\n5 50 50 70 80 100\\n' > lists.txt\n"
    "  $ echo '3 70 90 81' | aboveavg lists.txt -\n"
    "  40.000%\n"
    "  66.667%\n",
};
