// What subseq --help says of the program itself; cli::start adds the
// usage, the options and the exit statuses. The whole description is its
// manual page, man/subseq.1.in.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "subseq",
    "Tell whether one word is a subsequence of another.",
    "Reads pairs of words until the input ends, a pattern and a text of at\n"
    "most 999999 bytes each, and writes for each pair \"Yes\" where deleting\n"
    "bytes of the text can leave the pattern, else \"No\": ace abcde gives Yes.\n",
};
