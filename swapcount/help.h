// What swapcount --help says of the program itself; cli::start adds the
// usage, the options and the exit statuses. The whole description is its
// manual page, man/swapcount.1.in.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "swapcount",
    "Count the exchanges an adjacent-exchange sort makes.",
    "Reads sequences until the input ends, each a length N of at most 1012\n"
    "followed by N integers, and writes for each \"Minimum exchange operations :\n"
    "COUNT\", the exchanges of neighbours that sort it: 3 3 2 1 gives 3.\n",
};
