/*
 * Checks formatNumber against fixed expected texts and against a second implementation that takes
 * its digits from snprintf instead of big-integer arithmetic. The table pins the edges between
 * fixed and exponent form, and the sweep compares the two implementations over evenly spaced bit
 * patterns of either sign. A change to the rounding or layout rule has to be made in both, or the
 * sweep stops at its first mismatch.
 */
#include "shell/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

struct FormatCase {
  float value;
  const char* text;
};

TEST(FormatNumber, TableOfForms) {
  // The switch of form depends on p, the power of ten of the last digit: 1E-7 has digits 1 and p =
  // -7 and stays fixed, while 1.5E-7 has digits 15 and p = -8 and takes the exponent form.
  const FormatCase cases[] = {
      {15, " 15 "},
      {-3, "-3 "},
      {0, " 0 "},
      {-0.0f, " 0 "},
      {2.5f, " 2.5 "},
      {0.5f, " .5 "},
      {-0.25f, "-.25 "},
      {100, " 100 "},
      {18.5f, " 18.5 "},
      {1234567, " 1234567 "},
      {9999999, " 9999999 "},
      {12345678, " 1.234568E+07 "},
      {10000000, " 1E+07 "},
      {0.001f, " .001 "},
      {0.0000001f, " .0000001 "},
      {0.00000015f, " 1.5E-07 "},
      {1.0f / 3.0f, " .3333333 "},
      {2.0f / 3.0f, " .6666667 "},
      {123456789.0f, " 1.234568E+08 "},
      {16777216.0f, " 1.677722E+07 "},
      {99999992.0f, " 9.999999E+07 "},
      {100000000.0f, " 1E+08 "},
      {3.402823466e38f, " 3.402823E+38 "},
      {-1.17549435e-38f, "-1.175494E-38 "},
      {1.4e-45f, " 1.401298E-45 "},
      {0.7055475f, " .7055475 "},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

// An independent reading of the same rules: the exact digits come from
// glibc's exact printf, then the two roundings are applied as written.
std::string reference(float value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.60e", std::fabs(double{value}));
  std::string text(buffer);
  std::size_t e = text.find('e');
  int exponent = std::stoi(text.substr(e + 1)) + 1;  // 0.d1d2... x 10^exponent
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  auto round = [&](std::size_t keep) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.size() <= keep) return;
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (!up) return;
    int i = static_cast<int>(keep) - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
    // Every kept digit was 9, so 0.99999996 kept to 7 digits becomes 0.1 x 10^1.
    if (i < 0) {
      digits = "1";
      ++exponent;
    } else {
      ++digits[static_cast<std::size_t>(i)];
    }
  };
  std::string sign = value < 0 ? "-" : " ";
  // Must come before the rounding: a zero has no digits left once trailing zeros are dropped, and
  // digits.back() below needs one. Negative zero also returns here, with a blank sign.
  if (value == 0) return " 0 ";
  round(16);
  round(7);
  while (digits.back() == '0') digits.pop_back();
  int n = static_cast<int>(digits.size());
  int p = exponent - n;
  if (std::abs(p) <= 7 && n + p <= 7) {
    if (p >= 0) return sign + digits + std::string(static_cast<std::size_t>(p), '0') + " ";
    int whole = n + p;
    if (whole > 0) return sign + digits.insert(static_cast<std::size_t>(whole), ".") + " ";
    return sign + "." + std::string(static_cast<std::size_t>(-(n + p)), '0') + digits + " ";
  }
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d ", n + p - 1 < 0 ? '-' : '+', std::abs(n + p - 1));
  return sign + digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + tail;
}

TEST(FormatNumber, AgreesWithExactDigitsAcrossTheFloats) {
  // Every 9973rd bit pattern covers all exponents, subnormals included.
  for (std::uint64_t bits = 0; bits < 0x7F800000u; bits += 9973) {
    // The loop stops short of the bit pattern of infinity, so only finite values are compared; the
    // top bit gives each its negative twin.
    for (std::uint32_t sign : {0u, 0x80000000u}) {
      float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits) | sign);
      ASSERT_EQ(formatNumber(value), reference(value)) << std::hexfloat << value;
    }
  }
}

TEST(FormatNumber, NeverWritesAZeroBeforeThePoint) {
  // All magnitudes are below 1, since a text such as "10.5" rightly contains "0.".
  for (float value : {0.5f, 0.123f, 0.0000123f, -0.75f, 1e-7f}) {
    std::string text = formatNumber(value);
    EXPECT_EQ(text.find("0."), std::string::npos) << text;
  }
}

}  // namespace
