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

// The number bubble() returns for a[0 .. n), which are left as they are:
// what the program needs, with no sort where counting alone is quicker.
int exchanges(const int* a, int n);

// The ways bubble() and exchanges() can count, for tests and
// measurements: bubble() takes the AVX2 one where the kernel set in use
// (io::isa()) is AVX2 or better, and exchanges() the AVX-512 pairs for
// sequences of 9 to kPairsUpTo elements where it is AVX-512, choosing
// once, at their first call.
namespace bubble_paths {

int portable(int* a, int n);
int insertion_sort(int* a, int n);  // the portable count for short sequences
int avx2(int* a, int n);            // only where io::supported(io::Isa::avx2)

// The longest sequence the pairs take: past it sorting is quicker.
constexpr int kPairsUpTo = 256;
// exchanges() by bubble() on a copy.
int exchanges_portable(const int* a, int n);
// n at most kPairsUpTo; only where io::supported(io::Isa::avx512).
int pairs_avx512(const int* a, int n);

}  // namespace bubble_paths
