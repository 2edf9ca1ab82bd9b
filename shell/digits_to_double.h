// Correctly rounded doubles (to nearest, ties to even) from the digits a
// number is written with: the same doubles the C library's strtod gives.
// Written here because strtod, with the 128-bit floating-point arithmetic
// it brings along, was about a third of the web page's program.
#pragma once

#include <cstdint>
#include <string_view>

// mantissa x 10^power, for a mantissa below 10^19. Too small for a double
// it is 0, too large it is infinity.
double decimalToDouble(std::uint64_t mantissa, std::int64_t power);

// The whole number written by `digits` in base 2^bitsPerDigit (4 for
// hexadecimal, 3 for octal; digits 0-9, A-F or a-f), of any length.
double binaryDigitsToDouble(std::string_view digits, int bitsPerDigit);
