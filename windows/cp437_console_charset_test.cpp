/*
 * Checks the table that cp437ConsoleCharset builds in both directions: the text sent for a code,
 * and the code a typed byte gives. Each test builds its own charset, so none depends on another.
 */
#include "windows/cp437_console_charset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp437ConsoleCharset, SendsEveryPcCharacterFrom0x20AtItsOwnByte) {
  const TerminalCharset charset = cp437ConsoleCharset();
  for (int code = 0x20; code < 0x100; ++code) {
    if (code == 0x7F) continue;
    EXPECT_EQ(charset.glyphs[static_cast<std::size_t>(code)], std::string(1, static_cast<char>(code))) << code;
  }
}

TEST(Cp437ConsoleCharset, NeverSendsAControlByteForAGlyph) {
  const TerminalCharset charset = cp437ConsoleCharset();
  struct Row {
    int code;
    const char* shown;
  };
  // The glyphs of the control codes: a smiling face, a sun, a house ...
  const Row rows[] = {{0x00, " "}, {0x01, "?"}, {0x0F, "?"}, {0x1B, "?"}, {0x7F, "?"}};
  for (const Row& row : rows) EXPECT_EQ(charset.glyphs[static_cast<std::size_t>(row.code)], row.shown) << row.code;
}

TEST(Cp437ConsoleCharset, TypedBytesAreTheirOwnCodes) {
  const TerminalCharset charset = cp437ConsoleCharset();
  // The loop below dereferences typedCodes, so a charset without it has to end the test here.
  ASSERT_TRUE(charset.typedCodes);
  // The five bytes from 0x80 to 0x9F are those a terminal would take for C1 controls.
  for (int byte : {0x41, 0x80, 0x82, 0x90, 0x9E, 0x9F, 0xA0, 0xDB, 0xFF}) {
    EXPECT_EQ((*charset.typedCodes)[static_cast<std::size_t>(byte)], byte) << byte;
  }
}

}  // namespace
