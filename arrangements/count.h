// The count of arrangements: for a word of L bytes, L! / (m1! m2! ...),
// where m1, m2, ... are how often each distinct byte occurs, built in
// double precision by a fixed sequence of steps. Words of up to 22 bytes
// get the exact count; longer ones (up to 31 bytes) what the steps give.
#pragma once

#include <cstddef>
#include <string_view>

namespace arrangements {

// The longest word.
constexpr size_t kMaxWord = 31;

// Up to this length the steps form only whole numbers that a double holds
// exactly, so they end on the exact count, L! / (m1! m2! ...): such words
// are counted without them (exact.h says why).
constexpr size_t kExactLength = 22;

// The count of word[0 .. length), one word at a time: the portable way,
// which the others are tested against.
double test(const char* word, size_t length);

// The counts of words[0 .. n) into counts[0 .. n): the same values as
// test(), with several words at once where the processor can.
void count(const std::string_view* words, size_t n, double* counts);

namespace detail {
// The ways count() can go, for the tests.
void count_portable(const std::string_view* words, size_t n, double* counts);
void count_avx512(const std::string_view* words, size_t n, double* counts);
}  // namespace detail

}  // namespace arrangements
