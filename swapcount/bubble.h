// The adjacent-exchange count of a sequence: how many exchanges of
// neighbours an exchange sort makes to put it in ascending order, passing
// over the sequence again and again and stopping after a pass without an
// exchange.
#pragma once

#include "io/scan.h"

// The longest sequence bubble() takes: the longest the program reads.
constexpr int kMaxLength = io::kMaxListLength;

// Sorts a[0 .. n) ascending in place and returns the number of adjacent
// exchanges the exchange sort would make. 0 <= n <= kMaxLength; allocates
// nothing.
int bubble(int* a, int n);

// The two ways bubble() can count, for tests and measurements: it takes
// the AVX2 one where the kernel set in use (io::isa()) is AVX2 or better,
// choosing once, at its first call.
namespace bubble_paths {

int portable(int* a, int n);
int insertion_sort(int* a, int n);  // the portable count for short sequences
int avx2(int* a, int n);            // only where io::supported(io::Isa::avx2)

}  // namespace bubble_paths
