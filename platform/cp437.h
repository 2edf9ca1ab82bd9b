// Code page 437, the PC character set the program's texts are held in, and
// its conversion to and from Unicode for terminals, spoolers and file names.
#pragma once

#include <string>
#include <string_view>

// The glyph a PC screen shows for a byte, including the symbols of codes 1
// to 31 and 127 (code 0 shows as a blank).
char32_t glyphOfCp437(unsigned char byte);

// The CP437 code of a Unicode character: ASCII maps to itself, the glyphs of
// codes 128 to 255 to their codes; -1 when CP437 has no such character.
int cp437OfUnicode(char32_t character);

void appendUtf8(std::string& out, char32_t character);

// CP437 text as UTF-8: bytes below 128 pass unchanged, the others become
// their glyphs.
std::string utf8FromCp437(std::string_view text);
