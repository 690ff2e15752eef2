// What prodsum --help says of the program itself; cli::start adds the
// usage, the options and the exit statuses. The whole description is its
// manual page, man/prodsum.1.in.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "prodsum",
    "Sums of products of record values.",
    "Reads a count of cases, then each case: a record count R followed by R\n"
    "records of three integers FIRST MIDDLE THIRD. Writes for each case the sum\n"
    "of FIRST times THIRD over its records, added up in double precision.\n",
};
