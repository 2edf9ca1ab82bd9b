/*
 * Checks hexDigits against a table of values, widths and expected texts.
 */
#include "platform/hex_digits.h"

#include <gtest/gtest.h>

namespace {

TEST(HexDigits, UpperCaseWithZerosInFrontUpToTheWidth) {
  struct Case {
    std::uint32_t value;
    std::size_t width;
    const char* digits;
  };
  // Width only pads: 0x12345 at width 4 keeps its five digits, and 0 at width 0 still gives one.
  const Case cases[] = {
      {0, 0, "0"},          {0, 4, "0000"},        {0xEF, 4, "00EF"},         {0x7ABC, 4, "7ABC"},
      {0x12345, 4, "12345"}, {0xFFFFFFFF, 8, "FFFFFFFF"}, {0x0BADF00D, 8, "0BADF00D"}, {10, 1, "A"},
  };
  for (const Case& c : cases) EXPECT_EQ(hexDigits(c.value, c.width), c.digits) << c.value;
}

}  // namespace
