// The AVX2 way of counting (bubble.h): eight blocks sorted at once as the
// columns of eight vectors, and runs merged eight elements at a time.

#include "kernels/isa.h"
#include "swapcount/bubble.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// The sequence is copied into a buffer and padded with INT32_MAX up to a
// whole number of blocks. The padding adds no inversion: it comes after
// every element and is no smaller than any of them. Sorted, it stays at the
// end, where it is indistinguishable from real INT32_MAX elements, so the
// first n elements of the sorted buffer are the sorted sequence.

#define AVX2 __attribute__((target(IO_TARGET_AVX2)))

using V = __m256i;

AVX2 inline V load(const int* p) {
  return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
}
AVX2 inline void store(int* p, V v) {
  _mm256_storeu_si256(reinterpret_cast<V*>(p), v);
}

AVX2 inline int lane_sum(V v) {
  v = _mm256_add_epi32(v, _mm256_permute2x128_si256(v, v, 1));
  v = _mm256_add_epi32(v, _mm256_shuffle_epi32(v, 0x4e));
  v = _mm256_add_epi32(v, _mm256_shuffle_epi32(v, 0xb1));
  return _mm256_cvtsi256_si32(v);
}

// Rows become columns: v[i] lane j takes v[j] lane i.
AVX2 inline void transpose(V* v) {
  V t[8];
#pragma GCC unroll 4
  for (int i = 0; i < 8; i += 2) {
    t[i] = _mm256_unpacklo_epi32(v[i], v[i + 1]);
    t[i + 1] = _mm256_unpackhi_epi32(v[i], v[i + 1]);
  }
  V u[8];
#pragma GCC unroll 2
  for (int i = 0; i < 8; i += 4) {
    u[i] = _mm256_unpacklo_epi64(t[i], t[i + 2]);
    u[i + 1] = _mm256_unpackhi_epi64(t[i], t[i + 2]);
    u[i + 2] = _mm256_unpacklo_epi64(t[i + 1], t[i + 3]);
    u[i + 3] = _mm256_unpackhi_epi64(t[i + 1], t[i + 3]);
  }
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    v[i] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x20);
    v[i + 4] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x31);
  }
}

// Batcher's odd-even merge sort on B elements as a list of comparators
// (i, j), i < j: after all of them in order, with each putting the smaller
// value at i, the elements are sorted.
struct Comparator {
  int i, j;
};
constexpr int network_size(int b) {
  int size = 0;
  for (int p = 1; p < b; p *= 2) {
    for (int k = p; k >= 1; k /= 2) {
      for (int j = k % p; j + k < b; j += 2 * k) {
        for (int i = 0; i < k && i + j + k < b; ++i) {
          size += (i + j) / (2 * p) == (i + j + k) / (2 * p);
        }
      }
    }
  }
  return size;
}
template <int B>
constexpr std::array<Comparator, network_size(B)> network() {
  std::array<Comparator, network_size(B)> comparators{};
  int n = 0;
  for (int p = 1; p < B; p *= 2) {
    for (int k = p; k >= 1; k /= 2) {
      for (int j = k % p; j + k < B; j += 2 * k) {
        for (int i = 0; i < k && i + j + k < B; ++i) {
          if ((i + j) / (2 * p) == (i + j + k) / (2 * p)) comparators[n++] = {i + j, i + j + k};
        }
      }
    }
  }
  return comparators;
}
// Every pair (i, j), i < j, of B positions.
template <int B>
constexpr std::array<Comparator, B*(B - 1) / 2> all_pairs() {
  std::array<Comparator, B*(B - 1) / 2> pairs{};
  int n = 0;
  for (int i = 0; i < B; ++i) {
    for (int j = i + 1; j < B; ++j) pairs[n++] = {i, j};
  }
  return pairs;
}

// The inversions among v[0 .. B), lane by lane, for the pairs K.
template <int B, size_t... K>
AVX2 inline V count_pairs(const V* v, std::index_sequence<K...>) {
  static constexpr auto kPairs = all_pairs<B>();
  // Four sums, so that the additions do not wait on one another.
  V sums[4] = {};
  // cmpgt gives all ones (-1) in the lanes where v[i] > v[j].
  ((sums[K % 4] =
        _mm256_sub_epi32(sums[K % 4], _mm256_cmpgt_epi32(v[kPairs[K].i], v[kPairs[K].j]))),
   ...);
  return _mm256_add_epi32(_mm256_add_epi32(sums[0], sums[1]), _mm256_add_epi32(sums[2], sums[3]));
}

// Puts the smaller of low and high in low, lane by lane.
AVX2 inline void exchange(V& low, V& high) {
  V min = _mm256_min_epi32(low, high);
  high = _mm256_max_epi32(low, high);
  low = min;
}

template <int B, size_t... K>
AVX2 inline void sort_lanes(V* v, std::index_sequence<K...>) {
  static constexpr auto kNetwork = network<B>();
  (exchange(v[kNetwork[K].i], v[kNetwork[K].j]), ...);
}

// Sorts the eight blocks of B elements at p and returns their inversions.
// Turned into columns, element i of every block sits in v[i], so one
// comparison of v[i] with v[j] (i < j) tests that pair in all eight blocks
// at once, and a sorting network over v[0 .. B) sorts all eight blocks.
template <int B>
AVX2 int sort_blocks(int* p) {
  V v[B];
#pragma GCC unroll 4
  for (int g = 0; g < B; g += 8) {
#pragma GCC unroll 8
    for (int b = 0; b < 8; ++b) v[g + b] = load(p + B * b + g);
    transpose(v + g);
  }
  V inversions = count_pairs<B>(v, std::make_index_sequence<B*(B - 1) / 2>());
  sort_lanes<B>(v, std::make_index_sequence<network_size(B)>());
#pragma GCC unroll 4
  for (int g = 0; g < B; g += 8) {
    transpose(v + g);
#pragma GCC unroll 8
    for (int b = 0; b < 8; ++b) store(p + B * b + g, v[g + b]);
  }
  return lane_sum(inversions);
}

// Sorts a bitonic v (ascending then descending, or the reverse).
AVX2 inline V bitonic_sort(V v) {
  V t = _mm256_permute4x64_epi64(v, 0x4e);  // the 128-bit halves exchanged
  v = _mm256_blend_epi32(_mm256_min_epi32(v, t), _mm256_max_epi32(v, t), 0xf0);
  t = _mm256_shuffle_epi32(v, 0x4e);  // pairs exchanged
  v = _mm256_blend_epi32(_mm256_min_epi32(v, t), _mm256_max_epi32(v, t), 0xcc);
  t = _mm256_shuffle_epi32(v, 0xb1);  // neighbours exchanged
  return _mm256_blend_epi32(_mm256_min_epi32(v, t), _mm256_max_epi32(v, t), 0xaa);
}

// a and b sorted: low gets the 8 smallest of the 16, sorted; high the rest.
AVX2 inline void merge16(V a, V b, V& low, V& high) {
  b = _mm256_permutevar8x32_epi32(b, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
  low = bitonic_sort(_mm256_min_epi32(a, b));
  high = bitonic_sort(_mm256_max_epi32(a, b));
}

// Adds to `pairs`, lane by lane, the pairs (x, y) with x in the 8 elements
// at x, y in y, and x > y.
AVX2 inline void count_block_pairs(const int* x, V y, V (&pairs)[2]) {
#pragma GCC unroll 4
  for (int t = 0; t < 8; t += 2) {
    pairs[0] = _mm256_sub_epi32(pairs[0], _mm256_cmpgt_epi32(_mm256_set1_epi32(x[t]), y));
    pairs[1] = _mm256_sub_epi32(pairs[1], _mm256_cmpgt_epi32(_mm256_set1_epi32(x[t + 1]), y));
  }
}

// Merges the sorted runs l[0, p) and r[0, q) (p, q > 0, both multiples of
// 8) into out and returns the inversions between them, the pairs x in l,
// y in r with x > y.
//
// After the first block of each run, blocks of 8 are taken in the order
// of their first elements, a block of l first on a tie, and merged with the 8 largest elements
// taken so far, which wait in `high`; the 8 smaller ones are final.
//
// The pairs are counted block against block as the blocks come in. When a
// block Y of r comes in, every block of l taken before the latest one, X,
// ended at or below the first element of X, which is at most the first
// element of Y: those blocks add nothing. When a block X of l comes in,
// every block of r taken before the latest one, Y, ended at or below the
// first element of Y, which is below the first element of X: every
// element of those blocks pairs with all of X. So each block taken adds
// the pairs between the latest block of each run, compared one by one,
// and a block of l also adds 8 for every element of r taken before Y.
AVX2 int merge_runs(const int* l, int p, const int* r, int q, int* out) {
  V pairs[2] = {};
  int whole = 0;  // the pairs counted without comparing
  const int* x = l;
  V y = load(r);
  V low;
  V high;
  count_block_pairs(x, y, pairs);
  merge16(load(l), y, low, high);
  store(out, low);
  out += 8;
  int i = 8;
  int j = 8;
  while (i < p && j < q) {
    bool left = l[i] <= r[j];
    const int* next = left ? l + i : r + j;
    V block = load(next);
    whole += left ? 8 * (j - 8) : 0;
    x = left ? next : x;
    y = left ? y : block;
    i += left ? 8 : 0;
    j += left ? 0 : 8;
    count_block_pairs(x, y, pairs);
    merge16(block, high, low, high);
    store(out, low);
    out += 8;
  }
  for (; i < p; i += 8, out += 8) {
    whole += 8 * (q - 8);
    count_block_pairs(l + i, y, pairs);
    merge16(load(l + i), high, low, high);
    store(out, low);
  }
  for (; j < q; j += 8, out += 8) {
    V block = load(r + j);
    count_block_pairs(x, block, pairs);
    merge16(block, high, low, high);
    store(out, low);
  }
  store(out, high);
  return whole + lane_sum(_mm256_add_epi32(pairs[0], pairs[1]));
}

template <int B>
AVX2 int count_with_blocks(int* a, int n) {
  constexpr int kPadded = (kMaxLength + 8 * B - 1) / (8 * B) * (8 * B);
  alignas(32) int buffers[2][kPadded];
  int* from = buffers[0];
  int* to = buffers[1];
  int m = (n + B - 1) / B * B;  // the blocks that hold elements
  int batches = (m + 8 * B - 1) / (8 * B) * (8 * B);
  std::memcpy(from, a, n * sizeof(int));
  std::fill(from + n, from + batches, INT32_MAX);
  int count = 0;
  for (int lo = 0; lo < m; lo += 8 * B) count += sort_blocks<B>(from + lo);
  for (int width = B; width < m; width *= 2) {
    for (int lo = 0; lo < m; lo += 2 * width) {
      int mid = std::min(lo + width, m);
      int hi = std::min(lo + 2 * width, m);
      if (mid == hi) {
        std::memcpy(to + lo, from + lo, (hi - lo) * sizeof(int));
      } else {
        count += merge_runs(from + lo, mid - lo, from + mid, hi - mid, to + lo);
      }
    }
    std::swap(from, to);
  }
  std::memcpy(a, from, n * sizeof(int));
  return count;
}

// Blocks of 16 leave one level of merging fewer than blocks of 8, but
// sorting them costs more when most of their batch is padding. (Blocks of
// 32 take about 5 % fewer instructions than 16 at length 1012 and many more
// below 200.)
AVX2 int count_avx2(int* a, int n) {
  if (n <= 8) return bubble_paths::insertion_sort(a, n);
  return n <= 64 ? count_with_blocks<8>(a, n) : count_with_blocks<16>(a, n);
}

}  // namespace

namespace bubble_paths {

int avx2(int* a, int n) {
  return count_avx2(a, n);
}

}  // namespace bubble_paths

#else

namespace bubble_paths {

int avx2(int* a, int n) {
  return portable(a, n);
}

}  // namespace bubble_paths

#endif
