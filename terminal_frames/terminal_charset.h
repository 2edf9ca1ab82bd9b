// The character set the terminal speaks: UTF-8, or an 8-bit set with one
// byte a character (ISO-8859-1, -15, ...), as the user's locale says. The
// program holds its text in code page 437; this says which bytes show each
// CP437 character and which CP437 character each typed byte is.
#pragma once

#include <array>
#include <optional>
#include <string>

// The CP437 code typed as each byte of an 8-bit set, -1 where CP437 has no
// such character.
using TypedByteCodes = std::array<short, 256>;

struct TerminalCharset {
  // The bytes that show each CP437 code.
  std::array<std::string, 256> glyphs;
  // 8-bit sets only; nothing for UTF-8.
  std::optional<TypedByteCodes> typedCodes;
};

const TerminalCharset& utf8Charset();

// An 8-bit set from the character of each of its bytes (0: none). CP437
// glyphs the set lacks, or has only at a control byte (below 0x20, 0x7F,
// 0x80 to 0x9F), become "+", "-", "|" (box lines), "#" (blocks) or "?".
TerminalCharset eightBitCharset(const std::array<char32_t, 256>& characterOfByte);
