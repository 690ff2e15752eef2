// What splice --help prints about the program.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "splice",
    "For each pair of lines, the first without its markers and the second spliced.",
    "Input: a count, then that many pairs of lines. Line A has the shape\n"
    "s1<s2>s3<s4>s5 (up to 127 bytes; s2 to s5 up to 111 each); line B holds\n"
    "\"...\" (up to 111 bytes). Output: per pair two lines: s1s2s3s4s5, then\n"
    "line B up to its first \"...\" followed by s4s3s2s5.\n"
    "Nothing after the last pair is read.\n",
    "  $ printf '1\\nThe <quick> brown <fox> jumps\\n' > pairs.txt\n"
    "  $ echo 'Over the lazy dog ...' | splice pairs.txt -\n"
    "  The quick brown fox jumps\n"
    "  Over the lazy dog fox brown quick jumps\n",
};
