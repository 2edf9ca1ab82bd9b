// UTF-8 text as Unicode characters.
#pragma once

#include <string_view>
#include <vector>

// The characters of UTF-8 text; each byte that does not belong to a
// well-formed character (a stray or missing continuation byte, an overlong
// form, a surrogate) becomes U+FFFD.
std::vector<char32_t> charactersOfUtf8(std::string_view text);

inline constexpr char32_t replacementCharacter = 0xFFFD;
