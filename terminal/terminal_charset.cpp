#include "terminal/terminal_charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "platform/cp437.h"

namespace {

// What an 8-bit set shows for a CP437 glyph it lacks: box lines as their
// ASCII look-alikes, the shading and block glyphs as "#", anything else "?".
char standInFor(char32_t glyph) {
  if (glyph == 0x2500 || glyph == 0x2550) return '-';  // horizontal lines
  if (glyph == 0x2502 || glyph == 0x2551) return '|';  // vertical lines
  if (glyph >= 0x2500 && glyph <= 0x257F) return '+';  // corners, tees, crossings
  if ((glyph >= 0x2580 && glyph <= 0x259F) || glyph == 0x25A0) return '#';
  return '?';
}

// Bytes a terminal shows as a character whatever the set puts there. The
// others are controls to it: C0, DEL and C1 (0x9B starts a sequence, 0x9D a
// title), even in sets such as KOI8-R and CP1251 that give them letters or
// box lines, so a glyph found only there gets its stand-in.
bool showsAsItself(std::size_t byte) { return (byte >= 0x20 && byte < 0x7F) || byte >= 0xA0; }

// The character of each byte in the locale's character set, when it is
// an 8-bit set; nothing for UTF-8, plain ASCII (C, POSIX) and multibyte
// sets. The locale is in force only while this looks at it, so that
// nothing else in the program changes with it.
std::optional<std::array<char32_t, 256>> eightBitCharactersOfLocale() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  if (std::setlocale(LC_CTYPE, "") == nullptr) return std::nullopt;  // a locale that is not installed
  std::optional<std::array<char32_t, 256>> characters;
  const std::string_view codeset = nl_langinfo(CODESET);
  if (codeset != "UTF-8" && codeset != "ANSI_X3.4-1968" && MB_CUR_MAX == 1) {
    characters.emplace();
    for (int byte = 1; byte < 256; ++byte) {
      // A set that composes accents (CP1258) holds a letter back until the
      // next byte shows whether an accent follows: a space then gives it.
      const char bytes[2] = {static_cast<char>(byte), ' '};
      std::mbstate_t state{};
      wchar_t wide = 0;
      const std::size_t length = std::mbrtowc(&wide, bytes, 1, &state);
      if (length == 1 && wide == 0) std::mbrtowc(&wide, bytes + 1, 1, &state);
      (*characters)[static_cast<std::size_t>(byte)] = length == 1 ? static_cast<char32_t>(wide) : 0;
    }
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return characters;
}

}  // namespace

const TerminalCharset& utf8Charset() {
  static const TerminalCharset charset = [] {
    TerminalCharset utf8;
    for (int code = 0; code < 256; ++code) {
      appendUtf8(utf8.glyphs[static_cast<std::size_t>(code)], glyphOfCp437(static_cast<unsigned char>(code)));
    }
    return utf8;
  }();
  return charset;
}

TerminalCharset eightBitCharset(const std::array<char32_t, 256>& characterOfByte) {
  TerminalCharset charset;
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = glyphOfCp437(static_cast<unsigned char>(code));
    std::string& bytes = charset.glyphs[static_cast<std::size_t>(code)];
    for (std::size_t byte = 1; byte < characterOfByte.size() && bytes.empty(); ++byte) {
      if (characterOfByte[byte] == glyph && showsAsItself(byte)) bytes = std::string(1, static_cast<char>(byte));
    }
    if (bytes.empty()) bytes = std::string(1, standInFor(glyph));
  }
  TypedByteCodes& typed = charset.typedCodes.emplace();
  for (std::size_t byte = 0; byte < typed.size(); ++byte) {
    const char32_t character = characterOfByte[byte];
    typed[byte] = static_cast<short>(character == 0 && byte != 0 ? -1 : cp437OfUnicode(character));
  }
  return charset;
}

TerminalCharset charsetOfLocale() {
  const std::optional<std::array<char32_t, 256>> characters = eightBitCharactersOfLocale();
  return characters ? eightBitCharset(*characters) : utf8Charset();
}
