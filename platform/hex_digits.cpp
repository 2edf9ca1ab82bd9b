/*
 * Takes four bits at a time, lowest first, so each new digit goes in front.
 */
#include "platform/hex_digits.h"

std::string hexDigits(std::uint32_t value, std::size_t width) {
  std::string digits;
  // The body runs once even for 0, giving "0".
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[value & 15]);
    value >>= 4;
  } while (value != 0);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}
