/*
 * Checks the tables between CP437 codes and terminal bytes in both directions, for UTF-8 and for
 * an 8-bit set. Latin-1 stands for the 8-bit sets and is built by hand, so the results do not
 * depend on the locales installed. The tests go from chosen glyphs, through a sweep of all 256
 * codes, to typed bytes that must come back as themselves.
 */
#include "terminal/terminal_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ISO-8859-1: every byte is the Unicode character of the same number.
TerminalCharset latin1() {
  // The C1 range is filled in too, so the tests can show that those bytes are still never sent.
  std::array<char32_t, 256> characters{};
  for (std::size_t byte = 0; byte < characters.size(); ++byte) characters[byte] = static_cast<char32_t>(byte);
  return eightBitCharset(characters);
}

struct GlyphCase {
  const char* what;
  unsigned char code;  // CP437
  std::string utf8;
  std::string latin1;
};

const std::vector<GlyphCase> glyphCases = {
    {"a letter", 'A', "A", "A"},
    {"code 0 is a blank", 0, " ", " "},
    {"e acute", 0x82, "\xc3\xa9", "\xe9"},
    {"pound sign", 0x9c, "\xc2\xa3", "\xa3"},
    {"no-break space", 0xff, "\xc2\xa0", "\xa0"},
    {"pilcrow of code 20", 0x14, "\xc2\xb6", "\xb6"},
    {"horizontal line", 0xc4, "\xe2\x94\x80", "-"},
    {"double horizontal line", 0xcd, "\xe2\x95\x90", "-"},
    {"vertical line", 0xb3, "\xe2\x94\x82", "|"},
    {"double vertical line", 0xba, "\xe2\x95\x91", "|"},
    {"double corner", 0xc9, "\xe2\x95\x94", "+"},
    {"crossing", 0xc5, "\xe2\x94\xbc", "+"},
    {"light shade", 0xb0, "\xe2\x96\x91", "#"},
    {"full block", 0xdb, "\xe2\x96\x88", "#"},
    {"black square", 0xfe, "\xe2\x96\xa0", "#"},
    {"alpha", 0xe0, "\xce\xb1", "?"},
    {"smiling face of code 1", 0x01, "\xe2\x98\xba", "?"},
    {"house of code 127", 0x7f, "\xe2\x8c\x82", "?"},
};

TEST(TerminalCharset, ShowsEachGlyphInUtf8OrAsItsLatin1ByteOrStandIn) {
  const TerminalCharset eightBit = latin1();
  for (const GlyphCase& c : glyphCases) {
    EXPECT_EQ(utf8Charset().glyphs[c.code], c.utf8) << c.what;
    EXPECT_EQ(eightBit.glyphs[c.code], c.latin1) << c.what;
  }
}

TEST(TerminalCharset, EightBitSetSendsOnlyBytesThatShowACharacter) {
  // One byte a cell, and never a control code (C0, DEL or C1), which the
  // terminal would act on instead of showing.
  const TerminalCharset eightBit = latin1();
  for (int code = 0; code < 256; ++code) {
    const std::string& bytes = eightBit.glyphs[static_cast<std::size_t>(code)];
    ASSERT_EQ(bytes.size(), 1u) << code;
    // Unsigned, because where char is signed 0xe9 would be negative and fail the range check.
    const auto byte = static_cast<unsigned char>(bytes[0]);
    EXPECT_TRUE(byte >= 0x20 && byte != 0x7f && (byte < 0x80 || byte >= 0xa0)) << code << " gives " << int{byte};
  }
}

TEST(TerminalCharset, TypedBytesAreTheirCp437CharactersAndShowAsTheSameByte) {
  const TerminalCharset eightBit = latin1();
  // An assertion that stops the test, since the table is dereferenced below.
  ASSERT_TRUE(eightBit.typedCodes);
  EXPECT_FALSE(utf8Charset().typedCodes);
  const TypedByteCodes& typed = *eightBit.typedCodes;
  EXPECT_EQ(typed[0xe9], 0x82);  // e acute
  EXPECT_EQ(typed[0xc9], 0x90);  // E acute
  EXPECT_EQ(typed[0xdf], 0xe1);  // sharp s
  EXPECT_EQ(typed[0xc3], -1);    // A tilde: not in CP437
  EXPECT_EQ(typed[0x85], -1);    // a C1 control
  int typable = 0;
  for (std::size_t byte = 0xa0; byte < typed.size(); ++byte) {
    if (typed[byte] < 0) continue;
    ++typable;
    // The round trip: typed 0xe9 becomes code 0x82, whose glyph must be sent as 0xe9 again.
    EXPECT_EQ(eightBit.glyphs[static_cast<std::size_t>(typed[byte])], std::string(1, static_cast<char>(byte))) << byte;
  }
  // Without this, a table of nothing but -1 would skip every comparison above and still pass.
  EXPECT_GT(typable, 40);
}

}  // namespace
