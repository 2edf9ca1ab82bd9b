// parseNumber on any bytes: it never crashes, its end position stays inside
// the text, and for a plain decimal number it agrees with strtod.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/number_parse.h"

namespace {

// A plain decimal: optional sign, digits with at most one point, an
// optional E exponent, nothing else, and at most 18 significant digits.
bool isPlainDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  int digits = 0, significant = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digits;
      if (c != '0' || significant > 0) ++significant;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0 || significant > 18) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == start || i - start > 4) return false;
  }
  return i == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ParsedNumber parsed = parseNumber(text);
  if (parsed.end > text.size()) std::abort();
  if (parsed.status == ParseStatus::ok && !std::isfinite(parsed.value)) std::abort();

  if (isPlainDecimal(text)) {
    std::string copy(text);
    double reference = std::strtod(copy.c_str(), nullptr);
    auto single = static_cast<float>(reference);
    if (std::isinf(single) || std::isinf(reference)) {
      if (parsed.status != ParseStatus::overflow) std::abort();
    } else {
      if (parsed.status != ParseStatus::ok || parsed.end != text.size()) std::abort();
      if (parsed.value != single && !(parsed.value == 0 && single == 0)) std::abort();
    }
  }
  return 0;
}
