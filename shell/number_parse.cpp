#include "shell/number_parse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "shell/digits_to_double.h"

namespace {

// At most this many significant digits of a decimal mantissa are used;
// later ones only move the decimal point.
constexpr std::size_t significantDigits = 18;

// A written exponent is counted up to this and no further: far beyond any
// double, yet far from the end of the 64-bit range, so that adding the
// shift of the point (at most the length of the text) cannot overflow.
constexpr std::int64_t exponentDigitsLimit = 1'000'000'000'000'000;
// The decimal exponent of the conversion: 1E-400 is already 0 and 1E+400
// already too large, so clamping here changes no result.
constexpr std::int64_t decimalExponentLimit = 100000;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
// Inside a decimal number a carriage return is skipped as well, so that a
// number at the end of a CR LF line reads to the end of the line.
bool isDecimalBlank(char c) { return isBlank(c) || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// A suffix that asks for a 16-bit or 32-bit integer accepts only whole
// numbers (no point, no exponent) within that range.
bool suffixAccepts(char suffix, bool writtenWhole, bool wholeKnown, std::int64_t whole) {
  if (suffix == '!' || suffix == '#') return true;
  if (!writtenWhole || !wholeKnown) return false;
  if (suffix == '%') return whole >= -32768 && whole <= 32767;
  return whole >= -2147483648LL && whole <= 2147483647LL;
}

bool isSuffix(char c) { return c == '!' || c == '#' || c == '%' || c == '&'; }

// Rounds a double to a Number; a magnitude beyond the largest finite Number
// (or already beyond a double) is an overflow.
void storeValue(ParsedNumber& result, double value) {
  auto rounded = static_cast<Number>(value);
  if (std::isinf(value) || std::isinf(rounded)) {
    result.status = ParseStatus::overflow;
    result.value = 0;
    return;
  }
  result.value = rounded == 0 ? 0.0f : rounded;  // no negative zero
}

// "&H" hexadecimal, "&O" or a bare "&" octal; no blanks inside. `p` stands
// on the "&".
ParsedNumber parsePrefixed(std::string_view text, std::size_t p) {
  ++p;
  int radix = 8;
  int bitsPerDigit = 3;
  if (p < text.size() && (text[p] == 'H' || text[p] == 'h')) {
    radix = 16;
    bitsPerDigit = 4;
    ++p;
  } else if (p < text.size() && (text[p] == 'O' || text[p] == 'o')) {
    ++p;
  }
  std::size_t first = p;
  std::uint64_t whole = 0;
  bool wholeKnown = true;  // false once the digits exceed what is tracked
  while (p < text.size() && digitValue(text[p]) < radix) {
    if (whole > (std::uint64_t{1} << 40)) wholeKnown = false;
    whole = whole * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digitValue(text[p]));
    ++p;
  }
  std::string_view digits = text.substr(first, p - first);

  ParsedNumber result;
  std::int64_t signedWhole = 0;
  double value = 0;
  if (wholeKnown && whole <= 65535) {
    // Read as a 16-bit two's-complement value: &HFFFF is -1.
    signedWhole = whole >= 32768 ? static_cast<std::int64_t>(whole) - 65536 : static_cast<std::int64_t>(whole);
    value = static_cast<double>(signedWhole);
  } else {
    signedWhole = wholeKnown ? static_cast<std::int64_t>(whole) : 0;
    value = binaryDigitsToDouble(digits, bitsPerDigit);
  }

  if (p < text.size() && isSuffix(text[p])) {
    if (!suffixAccepts(text[p], true, wholeKnown, signedWhole)) result.status = ParseStatus::typeMismatch;
    ++p;
  }
  result.end = p;
  if (result.status == ParseStatus::ok) storeValue(result, value);
  return result;
}

// Sign, mantissa with at most one point, exponent and suffix; blanks
// (carriage return included) are skipped anywhere inside.
ParsedNumber parseDecimal(std::string_view text, std::size_t p) {
  auto skipBlanks = [&] {
    while (p < text.size() && isDecimalBlank(text[p])) ++p;
  };

  skipBlanks();
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
    negative = text[p] == '-';
    ++p;
  }

  std::string digits;         // the significant digits kept, at most 18
  std::int64_t shift = 0;     // value = digits x 10^(shift + exponent)
  bool anyDigit = false;      // a digit was written, leading zeros included
  bool point = false;
  bool endedByPoint = false;  // a second point ended the number
  for (;;) {
    skipBlanks();
    if (p >= text.size()) break;
    char c = text[p];
    if (isDigit(c)) {
      anyDigit = true;
      if (digits.empty() && c == '0') {
        if (point) --shift;  // a leading zero after the point
      } else if (digits.size() < significantDigits) {
        digits += c;
        if (point) --shift;
      } else if (!point) {
        ++shift;  // a digit past the 18th before the point only scales
      }
      ++p;
    } else if (c == '.' && !point) {
      point = true;
      ++p;
    } else if (c == '.') {
      // A second point ends the number; it belongs to it only when no
      // digit came before it.
      if (!anyDigit) ++p;
      endedByPoint = true;
      break;
    } else {
      break;
    }
  }

  bool exponentWritten = false;
  std::int64_t exponent = 0;
  if (!endedByPoint && p < text.size() && (text[p] == 'E' || text[p] == 'e' || text[p] == 'D' || text[p] == 'd')) {
    exponentWritten = true;
    ++p;
    skipBlanks();
    bool exponentNegative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
      exponentNegative = text[p] == '-';
      ++p;
    }
    for (;;) {
      skipBlanks();
      if (p >= text.size() || !isDigit(text[p])) break;
      exponent = std::min(exponent * 10 + (text[p] - '0'), exponentDigitsLimit);
      ++p;
    }
    if (exponentNegative) exponent = -exponent;
  }

  ParsedNumber result;
  if (!endedByPoint && p < text.size() && isSuffix(text[p])) {
    // The whole number as written, when it is one: at most 18 digits fit,
    // more digits lie outside every suffix range anyway.
    bool writtenWhole = !point && !exponentWritten;
    bool wholeKnown = shift == 0;
    std::int64_t whole = 0;
    for (char c : digits) whole = whole * 10 + (c - '0');
    if (negative) whole = -whole;
    if (!suffixAccepts(text[p], writtenWhole, wholeKnown, whole)) result.status = ParseStatus::typeMismatch;
    ++p;
  }
  result.end = p;
  if (result.status != ParseStatus::ok) return result;

  // A mantissa without digits is 0 whatever the sign or exponent.
  if (digits.empty()) return result;
  std::int64_t power = std::clamp(shift + exponent, -decimalExponentLimit, decimalExponentLimit);
  std::uint64_t mantissa = 0;
  for (char c : digits) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
  double value = decimalToDouble(mantissa, power);
  storeValue(result, negative ? -value : value);
  return result;
}

}  // namespace

ParsedNumber parseNumber(std::string_view text) {
  std::size_t p = 0;
  while (p < text.size() && isBlank(text[p])) ++p;
  if (p < text.size() && text[p] == '&') return parsePrefixed(text, p);
  return parseDecimal(text, p);
}

ParsedNumber parseLeadingNumber(std::string_view text) {
  ParsedNumber parsed = parseNumber(text);
  if (parsed.status != ParseStatus::typeMismatch) return parsed;
  // The suffix that did not fit is the last character taken.
  return parseNumber(text.substr(0, parsed.end - 1));
}
