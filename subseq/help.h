// What subseq --help prints about the program.
#pragma once

#include "cli/cli.h"

inline constexpr cli::Help kHelp = {
    "subseq",
    "For each pair of words, whether the first is a subsequence of the second.",
    "Input: pairs of words, a pattern and a text, separated by whitespace, up\n"
    "to 999,999 bytes each. Output: per pair \"Yes\" when the pattern's bytes\n"
    "appear in the text in order (others may come between), else \"No\". A last\n"
    "pattern without its text is an error.\n",
    "  $ printf 'abc aXbXc\\n' > pairs.txt\n"
    "  $ echo 'ba ab' | subseq pairs.txt -\n"
    "  Yes\n"
    "  No\n",
};
