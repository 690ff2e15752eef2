// The repeat list of a word, which the steps of the count divide by.
#pragma once

#include <cstddef>
#include <cstdint>

namespace arrangements::detail {

// For each byte of word[0 .. length) seen for the m-th time with m > 1,
// the entry m, in the order of the bytes: the entries of a byte occurring
// m times multiply to m!. Returns how many there are, at most length - 1;
// `repeats` needs room for length entries.
inline size_t repeat_list(const char* word, size_t length, int* repeats) {
  uint8_t occurrences[256] = {};
  size_t k = 0;
  // Each byte writes the next entry and keeps it only if it repeats: the
  // first byte never does.
  for (size_t i = 0; i < length; ++i) {
    int seen = ++occurrences[static_cast<unsigned char>(word[i])];
    repeats[k] = seen;
    k += seen > 1;
  }
  return k;
}

}  // namespace arrangements::detail
