// What splice --help prints about the program.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "splice",
    "For each pair of lines, the first without its markers and the second spliced.",
    "Input: a count, then that many pairs of lines. Line A has the shape\n"
    "s1<s2>s3<s4>s5 (up to 127 bytes); line B holds \"...\" (up to 111 bytes).\n"
    "Output: per pair two lines: s1s2s3s4s5, then line B up to its first \"...\"\n"
    "followed by s4s3s2s5.\n",
    "  $ printf '1\\nThe <quick> brown <fox> jumps\\nOver the lazy dog...\\n' | splice\n"
    "  The quick brown fox jumps\n"
    "  Over the lazy dog fox brown quick jumps\n"
    "  $ splice pairs.txt\n",
};
