#include "shell/digits_to_double.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// Each conversion is checked bit for bit against the C library's strtod
// (glibc's rounds correctly), which the page's program no longer carries.
namespace {

std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

struct Decimal {
  std::uint64_t mantissa;
  std::int64_t power;
};

std::string textOf(Decimal d) { return std::to_string(d.mantissa) + "e" + std::to_string(d.power); }

// The inputs whose conversion differs from strtod's, as text.
std::vector<std::string> decimalDisagreements(const std::vector<Decimal>& inputs) {
  std::vector<std::string> wrong;
  for (Decimal d : inputs) {
    std::string text = textOf(d);
    if (bitsOf(decimalToDouble(d.mantissa, d.power)) != bitsOf(std::strtod(text.c_str(), nullptr))) {
      wrong.push_back(text);
    }
  }
  return wrong;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string all;
  for (std::size_t i = 0; i < texts.size() && i < 20; ++i) all += texts[i] + " ";
  return all;
}

TEST(DecimalToDouble, AgreesWithStrtodOnHardCases) {
  const std::vector<Decimal> cases = {
      {0, 0}, {0, 400}, {1, 0}, {5, -1}, {1, -1}, {1, 22}, {1, -22}, {1, 23}, {1, -23},
      // Around 2^53: ties to even, exact and not.
      {9007199254740991, 0}, {9007199254740992, 0}, {9007199254740993, 0}, {9007199254740995, 0},
      {9007199254740993, 1}, {9007199254740993, -1}, {90071992547409925, -1}, {90071992547409935, -1},
      {18014398509481986, 0}, {18014398509481990, 0}, {72057594037927944, 0}, {72057594037927945, 0},
      // Known tough inputs.
      {1, 23}, {8589973, 3}, {8589973, -3}, {22250738585072011, -324}, {22250738585072012, -324},
      {22250738585072014, -324}, {22250738585072009, -324}, {22250738585072013, -324},
      {24703282292062327, -340}, {24703282292062328, -340}, {49406564584124654, -340},
      {74109846876186981, -340}, {74109846876186982, -340}, {1, -324}, {2, -324}, {3, -324},
      {5, -324}, {1, -325}, {999999999999999999, -342}, {999999999999999999, -341}, {1, -342},
      {1, -100000}, {1, 100000}, {999999999999999999, -100000},
      // The largest doubles and beyond.
      {17976931348623157, 292}, {17976931348623158, 292}, {17976931348623159, 292},
      {179769313486231570, 291}, {179769313486231581, 291}, {1, 308}, {1, 309}, {2, 308},
      {999999999999999999, 290}, {999999999999999999, 291}, {999999999999999999, 0},
      {123456789012345678, 0}, {123456789012345678, -18}, {123456789012345678, 100},
      {9999999999999999999ULL, 0}, {18446744073709551615ULL, -19}, {7450580596923828125, -27},
      {3, -1}, {7, -2}, {11, -100}, {43, -7}, {2, -1074}, {5, 125}, {4, -1},
  };
  EXPECT_EQ(joined(decimalDisagreements(cases)), "");
}

// m x 10^p exactly halfway between two doubles: m x 5^p odd with 54 bits
// (p > 0), or m = 5^q x an odd 54-bit number (p = -q); and both neighbours.
TEST(DecimalToDouble, AgreesWithStrtodOnExactTiesAndTheirNeighbours) {
  std::mt19937_64 random(20);
  std::vector<Decimal> inputs;
  auto addWithNeighbours = [&](std::uint64_t m, std::int64_t p) {
    for (std::uint64_t n : {m - 1, m, m + 1}) inputs.push_back({n, p});
  };
  const std::uint64_t low = std::uint64_t{1} << 53;
  for (int p = 1; p <= 23; ++p) {
    std::uint64_t five = 1;
    for (int i = 0; i < p; ++i) five *= 5;
    for (int i = 0; i < 200; ++i) {
      std::uint64_t odd = (low + random() % low) | 1;
      std::uint64_t m = odd / five;
      if (m % 2 == 0) ++m;
      if (m * five >= low && m * five < 2 * low) addWithNeighbours(m, p);
    }
  }
  for (int q = 1; q <= 2; ++q) {
    for (int i = 0; i < 200; ++i) {
      std::uint64_t odd = (low + random() % low) | 1;
      addWithNeighbours(odd * (q == 1 ? 5 : 25), -q);
    }
  }
  ASSERT_GT(inputs.size(), 10000U);
  EXPECT_EQ(joined(decimalDisagreements(inputs)), "");
}

TEST(DecimalToDouble, AgreesWithStrtodOnPseudoRandomInputs) {
  std::mt19937_64 random(64);
  std::vector<Decimal> inputs;
  for (int i = 0; i < 300000; ++i) {
    int digits = 1 + static_cast<int>(random() % 18);
    std::uint64_t limit = 1;
    for (int d = 0; d < digits; ++d) limit *= 10;
    std::uint64_t mantissa = random() % limit;
    inputs.push_back({mantissa, static_cast<std::int64_t>(random() % 801) - 400});
  }
  EXPECT_EQ(joined(decimalDisagreements(inputs)), "");
}

// Random whole numbers of up to 1100 bits, written in hexadecimal and in
// octal, against strtod of the hexadecimal. Past the first 54 bits the tail
// is often all zeros, or zeros with a last 1, so that the round bit decides
// alone, ties included.
TEST(BinaryDigitsToDouble, AgreesWithStrtodInHexadecimalAndOctal) {
  std::mt19937_64 random(16);
  std::vector<std::string> wrong;
  for (int i = 0; i < 20000; ++i) {
    std::size_t width = 1 + random() % 1100;
    std::string bits(1, '1');
    int tail = static_cast<int>(random() % 3);
    while (bits.size() < width) {
      bool pastRound = bits.size() > 54;
      bool last = bits.size() + 1 == width;
      char bit = static_cast<char>('0' + random() % 2);
      if (pastRound && tail == 0) bit = '0';
      if (pastRound && tail == 1) bit = last ? '1' : '0';
      bits += bit;
    }
    // Leading zero digits are allowed, and kept in front of some.
    std::string zeros(random() % 3, '0');
    std::string hex = zeros;
    std::string octal = zeros;
    std::string hexBits = std::string((4 - width % 4) % 4, '0') + bits;
    std::string octalBits = std::string((3 - width % 3) % 3, '0') + bits;
    for (std::size_t j = 0; j < hexBits.size(); j += 4) {
      hex += "0123456789abcdef"[std::stoi(hexBits.substr(j, 4), nullptr, 2)];
    }
    for (std::size_t j = 0; j < octalBits.size(); j += 3) octal += static_cast<char>('0' + std::stoi(octalBits.substr(j, 3), nullptr, 2));
    std::uint64_t expected = bitsOf(std::strtod(("0x" + hex).c_str(), nullptr));
    if (bitsOf(binaryDigitsToDouble(hex, 4)) != expected) wrong.push_back("&H" + hex);
    if (bitsOf(binaryDigitsToDouble(octal, 3)) != expected) wrong.push_back("&O" + octal);
  }
  for (const char* digits : {"0", "000", "1", "FFFFFFFFFFFFF", "1FFFFFFFFFFFFF", "20000000000001", "20000000000003",
                             "20000000000002", "DEADBEEFdeadbeef"}) {
    std::uint64_t expected = bitsOf(std::strtod((std::string("0x") + digits).c_str(), nullptr));
    if (bitsOf(binaryDigitsToDouble(digits, 4)) != expected) wrong.push_back(std::string("&H") + digits);
  }
  EXPECT_EQ(joined(wrong), "");
}

}  // namespace
