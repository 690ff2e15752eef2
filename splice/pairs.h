// Whole pairs of lines answered straight from the input buffer, without
// copying them first: the markers, the dots and the line ends are found as
// the bits of masks over 128 bytes from each line's start. Only pairs
// whole in the buffer and without a fault are taken; anything else (a line
// at the end of the block, a fault to report) is left, untouched, for the
// line-at-a-time path, which reads the same syntax and checks every limit.
#pragma once

#include <cstddef>

namespace splice {

constexpr size_t kMaxLineA = 127;
constexpr size_t kMaxLineB = 111;
constexpr size_t kMaxPiece = 111;

// The room take_pairs needs at `out` for each pair.
constexpr size_t kPairRoom = 2 * 128 + 2 * 112 + 128;

// Takes up to `max` pairs from [p, end), moving p past them, and writes
// their answers (two lines each) at out, moving it past them; returns how
// many. Reads up to 256 bytes past a pair's start, which may lie past end
// (the input buffer has the room), and makes no use of what lies past end.
// A way may leave the pairs of the buffer's last 256 bytes untaken (the
// AVX-512 way does: it then needs no check of where the buffer ends).
size_t take_pairs(const char*& p, const char* end, char*& out, size_t max);

namespace detail {
size_t take_pairs_portable(const char*& p, const char* end, char*& out, size_t max);
size_t take_pairs_avx512(const char*& p, const char* end, char*& out, size_t max);
}  // namespace detail

}  // namespace splice
