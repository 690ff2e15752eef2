// What aboveavg --help says of the program itself; cli::start adds the
// usage, the options and the exit statuses. The whole description is its
// manual page, man/aboveavg.1.in.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "aboveavg",
    "Share of values above the single-precision mean.",
    "Reads a count of lists, then each list: a length N from 1 to 1012 followed\n"
    "by N integers. Writes for each list the percentage of its values above\n"
    "its mean, computed in single precision, with three decimals: the list\n"
    "5 50 50 70 80 100 gives 40.000%.\n",
};
