// UTF-8 text as Unicode characters.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The characters of UTF-8 text; each byte that does not belong to a
// well-formed character (a stray or missing continuation byte, an overlong
// form, a surrogate) becomes U+FFFD.
std::vector<char32_t> charactersOfUtf8(std::string_view text);

inline constexpr char32_t replacementCharacter = 0xFFFD;

// What a lead byte says: the length of its character (0 for a byte that
// cannot start one, 1 for ASCII) and the bits it carries.
struct Utf8Lead {
  std::size_t size;
  char32_t bits;
};
Utf8Lead utf8Lead(unsigned char lead);

// Whether the value gathered from `size` bytes is a character: not an
// overlong form, a surrogate or past U+10FFFF.
bool isUtf8Character(char32_t value, std::size_t size);
