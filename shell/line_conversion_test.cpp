/*
 * Checks which typed lines become a text or a number and which are refused. Both tests walk a
 * table, convert each line and compare the usable flag, the message and the value. Refused lines
 * are compared too, and their value must still be the default.
 */
#include "shell/line_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
  std::string line;
  bool usable;
  std::string text;
};

// A quote matters only as the first character after leading blanks: O"BRIEN keeps its quote, and
// the comma in A "B, C" still refuses the line.
TEST(ConvertTextLine, QuotesCommasAndTrailingSpaces) {
  const TextCase cases[] = {
      {"", true, ""},
      {"   BOB  ", true, "BOB"},
      {"\t\nBOB", true, "BOB"},
      {"bob", true, "bob"},
      {"BOB\t", true, "BOB\t"},  // only spaces are trimmed
      {"BOB \t ", true, "BOB \t"},
      {"  \"  BOB, JR \"", true, "  BOB, JR "},
      {"\"  BOB, JR ", true, "  BOB, JR "},  // no closing quote: to the end
      {"\"BOB\"   ", true, "BOB"},
      {"\"BOB\"\t", true, "BOB"},
      {"\"\"", true, ""},
      {"\"BOB\" X", false, ""},
      {"\"BOB\",", false, ""},
      {"SMITH, JOHN", false, ""},
      {"SMITH,", false, ""},
      {",", false, ""},
      {"O\"BRIEN", true, "O\"BRIEN"},
      {"A \"B, C\"", false, ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    ConvertedLine converted = convertTextLine(c.line);
    EXPECT_EQ(converted.usable, c.usable);
    // A refused text gives no reason, so the message stays empty in all these cases.
    EXPECT_EQ(converted.message, "");
    EXPECT_EQ(converted.value.text, c.text);
  }
}

struct NumberCase {
  std::string line;
  bool usable;
  Number number;
  std::string message;
};

// Blanks between digits are skipped, so "12 13" is 1213. Overflow is tested before leftover text,
// so "1E40 abc" reports "Overflow" rather than an empty message.
TEST(ConvertNumberLine, UsableOnlyWhenNothingButBlanksFollows) {
  const NumberCase cases[] = {
      {"", true, 0, ""},
      {"  12  ", true, 12, ""},
      {"1 8", true, 18, ""},
      {"12 13", true, 1213, ""},
      {"+5", true, 5, ""},
      {"5.", true, 5, ""},
      {".5", true, 0.5f, ""},
      {"1e1", true, 10, ""},
      {"12e", true, 12, ""},
      {"&H12", true, 18, ""},
      {"&H12 \t", true, 18, ""},
      {"3%", true, 3, ""},
      {"&", true, 0, ""},
      {"&H", true, 0, ""},
      {"&O", true, 0, ""},
      {"..", true, 0, ""},
      {"12,3", false, 0, ""},
      {"abc", false, 0, ""},
      {"12abc", false, 0, ""},
      {"& 17", false, 0, ""},
      {"1.2.3", false, 0, ""},
      {"3.5%", false, 0, "Type mismatch"},
      {"1E40", false, 0, "Overflow"},
      {"1E40 abc", false, 0, "Overflow"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    ConvertedLine converted = convertNumberLine(c.line);
    EXPECT_EQ(converted.usable, c.usable);
    EXPECT_EQ(converted.message, c.message);
    // For a refused line this expects 0: the parsed 12 of "12,3" must not leak out.
    EXPECT_EQ(converted.value.number, c.number);
  }
}

}  // namespace
