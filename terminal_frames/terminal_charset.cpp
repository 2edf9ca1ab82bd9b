#include "terminal_frames/terminal_charset.h"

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
