// What swapcount --help prints about the program.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "swapcount",
    "For each sequence, the exchanges a bubble sort makes to sort it.",
    "Input: sequences until the input ends, each a length (0 to 1012) followed\n"
    "by that many integers in the signed 32-bit range, separated by whitespace.\n"
    "Output: per sequence, \"Minimum exchange operations : COUNT\".\n",
    "  $ printf '3 3 2 1\\n' > sequences.txt\n"
    "  $ echo '5 5 4 3 2 1' | swapcount sequences.txt -\n"
    "  Minimum exchange operations : 3\n"
    "  Minimum exchange operations : 10\n",
};
