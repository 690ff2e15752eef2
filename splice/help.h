// What splice --help says of the program itself; cli::start adds the
// usage, the options and the exit statuses. The whole description is its
// manual page, man/splice.1.in.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "splice",
    "Move marked pieces of one line to the end of another.",
    "Reads a count, then that many pairs of lines: line A of the shape\n"
    "S1<S2>S3<S4>S5 and line B holding \"...\". Writes for each pair line A\n"
    "without its four markers, then line B up to its first \"...\" followed by\n"
    "S4, S3, S2 and S5.\n",
};
