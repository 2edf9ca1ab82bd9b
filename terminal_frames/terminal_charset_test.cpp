#include "terminal_frames/terminal_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ISO-8859-1: every byte is the Unicode character of the same number.
TerminalCharset latin1() {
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
    const auto byte = static_cast<unsigned char>(bytes[0]);
    EXPECT_TRUE(byte >= 0x20 && byte != 0x7f && (byte < 0x80 || byte >= 0xa0)) << code << " gives " << int{byte};
  }
}

TEST(TerminalCharset, GlyphFoundOnlyAtAControlByteGetsItsStandIn) {
  // As in KOI8-R and CP1251, which put letters and box lines at C1 bytes:
  // a terminal takes 0x9B as CSI, 0x9C as ST and 0x9D as OSC, so text
  // drawn there could set the title or make the terminal type a reply.
  struct Placed {
    const char* what;
    unsigned char code;  // CP437
    char32_t character;  // its Unicode character
    unsigned char byte;  // where the set has it
    std::string shown;
  };
  const std::vector<Placed> cases = {
      {"integral bottom at CSI", 0xf5, 0x2321, 0x9b, "?"},
      {"degree at ST", 0xf8, 0x00b0, 0x9c, "?"},
      {"superscript two at OSC", 0xfd, 0x00b2, 0x9d, "?"},
      {"horizontal line at 0x80", 0xc4, 0x2500, 0x80, "-"},
      {"upper half block at 0x8b", 0xdf, 0x2580, 0x8b, "#"},
      {"smiling face at 0x01", 0x01, 0x263a, 0x01, "?"},
      {"house at DEL", 0x7f, 0x2302, 0x7f, "?"},
      {"middle dot at 0x81 and 0xb7", 0xfa, 0x00b7, 0x81, "\xb7"},
  };
  std::array<char32_t, 256> characters{};
  for (std::size_t byte = 0; byte < 0x80; ++byte) characters[byte] = static_cast<char32_t>(byte);
  for (const Placed& c : cases) characters[c.byte] = c.character;
  characters[0xb7] = 0x00b7;
  const TerminalCharset charset = eightBitCharset(characters);
  for (const Placed& c : cases) EXPECT_EQ(charset.glyphs[c.code], c.shown) << c.what;
}

TEST(TerminalCharset, TypedBytesAreTheirCp437CharactersAndShowAsTheSameByte) {
  const TerminalCharset eightBit = latin1();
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
    EXPECT_EQ(eightBit.glyphs[static_cast<std::size_t>(typed[byte])], std::string(1, static_cast<char>(byte))) << byte;
  }
  EXPECT_GT(typable, 40);
}

}  // namespace
