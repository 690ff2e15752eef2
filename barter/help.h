// What barter --help says of the program itself; cli::start adds the
// usage, the options and the exit statuses. The whole description is its
// manual page, man/barter.1.in.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "barter",
    "Total units from trading every K units for one more.",
    "Reads pairs of integers N K, separated by whitespace, and writes for each\n"
    "pair, one a line, the total from N units when every K units held are\n"
    "traded for one more, again and again: 10 3 gives 14. The arithmetic is\n"
    "signed 64-bit. It stops, with a note, at the first byte where no number\n"
    "can begin.\n",
};
