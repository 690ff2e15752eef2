#include "swapcount/bubble.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kernels/isa.h"

// Each adjacent exchange puts exactly one out-of-order pair (positions
// i < j with a[i] > a[j]) in order and leaves every other pair as it was,
// and the sort stops only after a pass that finds no neighbours out of
// order, that is once the sequence is sorted. So it makes exactly as many
// exchanges as the sequence has inversions, which a merge sort counts in
// O(n log n) steps instead of making them one by one. Both ways below
// split the sequence into short blocks, count the inversions inside each
// block while sorting it, and then merge neighbouring sorted runs, adding
// the pairs across the two runs: every inversion lies inside one block or
// across exactly one merge. The counts are at most 1012 * 1011 / 2, well
// inside an int. The AVX2 way takes about a quarter of the instructions of
// the portable one at length 1012; bubble() picks it where it can run.

namespace {

// ---- Portable ----

// Merges the sorted runs from[lo, mid) and from[mid, hi) into to[lo, hi),
// keeping equal elements in order, and returns the number of inversions
// between the runs: an element taken from the right run is smaller than
// every element still waiting in the left run.
int merge(const int* from, int* to, int lo, int mid, int hi) {
  int inversions = 0;
  int i = lo;
  int j = mid;
  int k = lo;
  // Branch-free: which run gives the next element is a data-dependent coin
  // toss that a branch would mispredict half the time.
  while (i < mid && j < hi) {
    int left = from[i];
    int right = from[j];
    bool take_right = right < left;
    to[k++] = take_right ? right : left;
    inversions += take_right ? mid - i : 0;
    j += take_right;
    i += !take_right;
  }
  while (i < mid) to[k++] = from[i++];
  while (j < hi) to[k++] = from[j++];
  return inversions;
}

// Sorts a[lo, hi) by insertion and returns its inversions: each element
// moves left past exactly the larger elements before it.
int insertion(int* a, int lo, int hi) {
  int inversions = 0;
  for (int i = lo + 1; i < hi; ++i) {
    int v = a[i];
    int j = i;
    for (; j > lo && a[j - 1] > v; --j) a[j] = a[j - 1];
    a[j] = v;
    inversions += i - j;
  }
  return inversions;
}

int count_portable(int* a, int n) {
  constexpr int kRun = 8;
  int count = 0;
  for (int lo = 0; lo < n; lo += kRun) count += insertion(a, lo, std::min(lo + kRun, n));
  int scratch[kMaxLength];
  int* from = a;
  int* to = scratch;
  for (int width = kRun; width < n; width *= 2) {
    for (int lo = 0; lo < n; lo += 2 * width) {
      count += merge(from, to, lo, std::min(lo + width, n), std::min(lo + 2 * width, n));
    }
    std::swap(from, to);
  }
  if (from != a) std::copy(from, from + n, a);
  return count;
}

// ---- Choosing ----

// The AVX2 way wherever the kernels run AVX2 or more: FILTERS_ISA (or
// FILTERS_SCALAR) chooses for both.
using Counter = int (*)(int*, int);

Counter choose() {
  return io::isa() >= io::Isa::avx2 ? bubble_paths::avx2 : count_portable;
}

// exchanges() with AVX-512: up to 8 elements insertion on a copy is
// quicker than the pairs' fixed cost, and past kPairsUpTo the sort.
int exchanges_avx512(const int* a, int n) {
  if (n > 8 && n <= bubble_paths::kPairsUpTo) return bubble_paths::pairs_avx512(a, n);
  return bubble_paths::exchanges_portable(a, n);
}

}  // namespace

namespace bubble_paths {

int portable(int* a, int n) {
  return count_portable(a, n);
}
int insertion_sort(int* a, int n) {
  return insertion(a, 0, n);
}
int exchanges_portable(const int* a, int n) {
  int copy[kMaxLength];
  std::copy(a, a + n, copy);
  return bubble(copy, n);
}

}  // namespace bubble_paths

int bubble(int* a, int n) {
  static const Counter counter = choose();
  return counter(a, n);
}

int exchanges(const int* a, int n) {
  static const auto way =
      io::isa() >= io::Isa::avx512 ? exchanges_avx512 : bubble_paths::exchanges_portable;
  return way(a, n);
}
