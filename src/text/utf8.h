#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 code points one at a time, for the writers that escape characters one by one.
namespace melvorin::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point at text[pos], moving pos past it; a byte that starts no valid sequence gives
// kReplacement and moves one byte.
char32_t next(std::string_view text, std::size_t& pos);

void append(std::string& out, char32_t codePoint);

}  // namespace melvorin::utf8
