#include "shell/number_parse.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace {

struct ParseCase {
  std::string text;
  double value;  // rounded to a Number for the comparison
  std::size_t end;
  ParseStatus status = ParseStatus::ok;
};

constexpr ParseStatus overflow = ParseStatus::overflow;
constexpr ParseStatus mismatch = ParseStatus::typeMismatch;

const ParseCase cases[] = {
    // Leading blanks, blanks inside, and the end after the blanks.
    {"", 0, 0},
    {"  12  ", 12, 6},
    {"1 8", 18, 3},
    {"12 13", 1213, 5},
    {"- 5", -5, 3},
    {"\t\n5", 5, 3},
    {"12\r\n", 12, 4},
    {"1\r2", 12, 3},
    {"\r12", 12, 3},  // a carriage return is no leading blank, but a blank inside
    {"12,3", 12, 2},
    {"12 ,3", 12, 3},
    {"abc", 0, 0},
    {"12abc", 12, 2},
    // Signs, points and exponents.
    {"+5", 5, 2},
    {"5.", 5, 2},
    {".5", 0.5, 2},
    {"-.25", -0.25, 4},
    {"1e1", 10, 3},
    {"1D2", 100, 3},
    {"1d+2", 100, 4},
    {"2.5E-3", 2.5e-3, 6},
    {"1 E - 2", 0.01, 7},
    {"12e", 12, 3},
    {"12e+", 12, 4},
    {"12e 3", 12000, 5},
    {"1e1.5", 10, 3},
    {"+-5", 0, 1},
    // A mantissa without digits is 0 whatever else is written.
    {"-", 0, 1},
    {".", 0, 1},
    {"E5", 0, 2},
    {"-E99", 0, 4},
    {"-0", 0, 2},
    {"0E99999999", 0, 10},
    // A second point ends the number; taken into it only with no digit before.
    {"1.2.3", 1.2, 3},
    {"1..", 1, 2},
    {"..5", 0, 2},
    {". .5", 0, 3},
    {"-..", 0, 3},
    {"0..5", 0, 2},
    {"1.2.E5", 1.2, 3},
    // Prefixed whole numbers, read as 16-bit two's complement up to 65535.
    {"&H12", 18, 4},
    {"&hff", 255, 4},
    {"&HFFFF", -1, 6},
    {"&H8000", -32768, 6},
    {"&H7FFF", 32767, 6},
    {"&H10000", 65536, 7},
    {"&HFFFFFF", 16777215, 8},
    {"&H1000001", 16777216, 9},  // rounded to the nearest Number
    {"&O17", 15, 4},
    {"&o17", 15, 4},
    {"&17", 15, 3},
    {"&177777", -1, 7},
    {"&200000", 65536, 7},
    {"&18", 1, 2},
    {"&H1G", 1, 3},
    {"&", 0, 1},
    {"&H", 0, 2},
    {"&O", 0, 2},
    {"& 17", 0, 1},  // no blanks inside the prefixed form
    {"&H 1", 0, 2},
    {"&H12 ", 18, 4},
    {"  &H10", 16, 6},
    {"\r&H10", 0, 2},
    {"&H00000000000000000000000000000001", 1, 34},
    {"&H" + std::string(32, 'F'), 0, 34, overflow},
    {"&H" + std::string(300, 'F'), 0, 302, overflow},
    {"&" + std::string(43, '7'), 0, 44, overflow},
    {"&7" + std::string(41, '7'), std::ldexp(1.0, 126), 43},
    // Suffixes.
    {"3%", 3, 2},
    {"3%abc", 3, 2},
    {"12 %", 12, 4},
    {"&H12 %", 18, 4},
    {"5!", 5, 2},
    {"1.5!", 1.5, 4},
    {"1.5#", 1.5, 4},
    {"1E5#", 1e5, 4},
    {"&H12!", 18, 5},
    {"32767%", 32767, 6},
    {"-32768%", -32768, 7},
    {"000000000000000000000032767%", 32767, 28},
    {"32768%", 0, 6, mismatch},
    {"-32769%", 0, 7, mismatch},
    {"3.5%", 0, 4, mismatch},
    {"5.%", 0, 3, mismatch},
    {"1E2%", 0, 4, mismatch},
    {"2147483647&", 2147483647.0, 11},
    {"-2147483648&", -2147483648.0, 12},
    {"2147483648&", 0, 11, mismatch},
    {"1.0&", 0, 4, mismatch},
    {"&HFFFF%", -1, 7},
    {"&H10000%", 0, 8, mismatch},
    {"&H10000&", 65536, 8},
    {"&H7FFFFFFF&", 2147483647.0, 11},
    {"&HFFFFFFFF&", 0, 11, mismatch},
    {"1234567890123456789012%", 0, 23, mismatch},
    {"1E40%", 0, 5, mismatch},
    // Significant digits: leading zeros do not count, the first 18 are used.
    {"0000000000000000000001", 1, 22},
    {"0.0000000000000000000012345", 1.2345e-21, 27},
    {"123456789012345678", 123456789012345678.0, 18},
    {"1" + std::string(24, '0'), 1e24, 25},
    {"1234567890123456789.99", 1234567890123456780.0, 22},
    {"1" + std::string(40, '0'), 0, 41, overflow},
    // Rounding, overflow and underflow at the ends of the Number range.
    {"3.4028235E38", FLT_MAX, 12},
    {"-3.4028235E38", -FLT_MAX, 13},
    {"3.4028236E38", 0, 12, overflow},
    {"1E40", 0, 4, overflow},
    {"1E40#", 0, 5, overflow},
    {"1E309", 0, 5, overflow},
    {"1E99999999999999999999", 0, 22, overflow},
    {"1E-99999999999999999999", 0, 23},
    {"1e-50", 0, 5},
    {"-1e-50", 0, 6},
    {"1e-46", 0, 5},
    {"8e-46", std::ldexp(1.0, -149), 5},
    {"1.17549435E-38", FLT_MIN, 14},
    {"0.1", 0.1, 3},
    {"16777217", 16777216, 8},
    {"16777219", 16777220, 8},
};

TEST(ParseNumber, TableOfForms) {
  for (const ParseCase& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    ParsedNumber parsed = parseNumber(c.text);
    EXPECT_EQ(parsed.status, c.status);
    EXPECT_EQ(parsed.end, c.end);
    if (c.status == ParseStatus::ok) {
      EXPECT_EQ(parsed.value, static_cast<Number>(c.value));
      EXPECT_FALSE(std::signbit(parsed.value) && parsed.value == 0) << "negative zero";
    }
  }
}

TEST(ParseNumber, RoundsTheExactDecimalToADoubleThenToANumber) {
  const Number next = std::nextafter(1.0f, 2.0f);
  // Exactly halfway between 1 and the next Number: ties to even gives 1.
  EXPECT_EQ(parseNumber("1.000000059604644775390625").value, 1.0f);
  // Above halfway by less than half a double step: the double is the
  // halfway value itself, so the Number is 1 again.
  EXPECT_EQ(parseNumber("1.00000005960464478").value, 1.0f);
  // Above halfway by more than half a double step: the next Number up.
  EXPECT_EQ(parseNumber("1.0000000596046449").value, next);
}

TEST(ParseNumber, ExponentDigitsOfAnyLengthStayInRange) {
  std::string many(100000, '9');
  EXPECT_EQ(parseNumber("1E" + many).status, ParseStatus::overflow);
  EXPECT_EQ(parseNumber("1E-" + many).value, 0.0f);
  // A long mantissa of zeros after the point moves the point far down.
  EXPECT_EQ(parseNumber("." + std::string(100000, '0') + "1").value, 0.0f);
  EXPECT_EQ(parseNumber("1" + std::string(100000, '0')).status, ParseStatus::overflow);
  EXPECT_EQ(parseNumber("." + std::string(100000, '0') + "1E100030").value, static_cast<Number>(1e29));
}

}  // namespace
