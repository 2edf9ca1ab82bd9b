/*
 * Decodes UTF-8 in one forward pass: the lead byte gives a length and the first bits, continuation
 * bytes each add six more, and the finished value is checked before it is kept.
 */
#include "platform/utf8.h"

#include <array>
#include <cstddef>

Utf8Lead utf8Lead(unsigned char lead) {
  if (lead < 0x80) return {1, lead};
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below 0x80.
  if (lead >= 0xC2 && lead <= 0xDF) return {2, lead & 0x1Fu};
  if (lead >= 0xE0 && lead <= 0xEF) return {3, lead & 0x0Fu};
  if (lead >= 0xF0 && lead <= 0xF4) return {4, lead & 0x07u};
  return {0, 0};
}

bool isUtf8Character(char32_t value, std::size_t size) {
  constexpr std::array<char32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
  return size >= 1 && size <= 4 && value >= smallest[size] && !(value >= 0xD800 && value <= 0xDFFF) &&
         value <= 0x10FFFF;
}

std::vector<char32_t> charactersOfUtf8(std::string_view text) {
  std::vector<char32_t> characters;
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Lead lead = utf8Lead(static_cast<unsigned char>(text[at]));
    char32_t value = lead.bits;
    std::size_t taken = lead.size == 0 ? 0 : 1;
    while (taken > 0 && taken < lead.size && at + taken < text.size() &&
           (static_cast<unsigned char>(text[at + taken]) & 0xC0u) == 0x80u) {
      value = (value << 6) | (static_cast<unsigned char>(text[at + taken]) & 0x3Fu);
      ++taken;
    }
    if (lead.size == 0 || taken < lead.size || !isUtf8Character(value, lead.size)) {
      characters.push_back(replacementCharacter);
      // The byte that stopped the loop is not skipped but read next as a lead: C3 61 gives U+FFFD,
      // then 'a'.
      at += taken == 0 ? 1 : taken;
      continue;
    }
    characters.push_back(value);
    at += lead.size;
  }
  return characters;
}
