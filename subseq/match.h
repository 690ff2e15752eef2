// The greedy subsequence test: each byte of the pattern is matched with
// its earliest occurrence in the text after the previous match, so the
// text is passed over once, left to right.
#pragma once

#include <cstddef>
#include <string_view>

namespace subseq {

// Whether s is a subsequence of t (t with some bytes deleted).
bool is_subsequence(std::string_view s, std::string_view t);

// The greedy scan for s[matched ..) over the text [t, t_end), for a text
// that arrives in pieces: how much of s is matched after it.
size_t match_on(std::string_view s, size_t matched, const char* t, const char* t_end);

// Texts up to this long are matched with masks of where each pattern byte
// occurs in them.
constexpr size_t kShortText = 128;

namespace detail {
// is_subsequence for texts of at most kShortText bytes, a pattern no
// longer than the text; the portable way and the AVX-512 one.
bool short_portable(std::string_view s, std::string_view t);
bool short_avx512(std::string_view s, std::string_view t);
}  // namespace detail

}  // namespace subseq
