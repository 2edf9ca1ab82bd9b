#include "platform/utf8.h"

#include <array>
#include <cstddef>

std::vector<char32_t> charactersOfUtf8(std::string_view text) {
  std::vector<char32_t> characters;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t size = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      size = 1;
      value = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      size = 2;
      value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      size = 3;
      value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      size = 4;
      value = lead & 0x07u;
    }
    std::size_t taken = size == 0 ? 0 : 1;
    while (taken > 0 && taken < size && at + taken < text.size() &&
           (static_cast<unsigned char>(text[at + taken]) & 0xC0u) == 0x80u) {
      value = (value << 6) | (static_cast<unsigned char>(text[at + taken]) & 0x3Fu);
      ++taken;
    }
    constexpr std::array<char32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
    if (size == 0 || taken < size || value < smallest[size] || (value >= 0xD800 && value <= 0xDFFF) ||
        value > 0x10FFFF) {
      characters.push_back(replacementCharacter);
      at += taken == 0 ? 1 : taken;
      continue;
    }
    characters.push_back(value);
    at += size;
  }
  return characters;
}
