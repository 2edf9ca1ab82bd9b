#include "shell/line_conversion.h"

#include "shell/number_parse.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::size_t skipBlanks(std::string_view line, std::size_t p) {
  while (p < line.size() && isBlank(line[p])) ++p;
  return p;
}

ConvertedLine refused(std::string_view message = {}) {
  ConvertedLine result;
  result.usable = false;
  result.message = message;
  return result;
}

}  // namespace

ConvertedLine convertNumberLine(std::string_view line) {
  ParsedNumber parsed = parseNumber(line);
  if (parsed.status == ParseStatus::overflow) return refused("Overflow");
  if (parsed.status == ParseStatus::typeMismatch) return refused("Type mismatch");
  // "12,3" (a second value) and "12abc" leave something after the number.
  if (skipBlanks(line, parsed.end) != line.size()) return refused();
  ConvertedLine result;
  result.value.number = parsed.value;
  return result;
}

ConvertedLine convertTextLine(std::string_view line) {
  std::size_t start = skipBlanks(line, 0);
  ConvertedLine result;
  if (start < line.size() && line[start] == '"') {
    // Blanks and commas inside the quotes belong to the text; after the
    // closing quote only blanks may follow.
    std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos) close = line.size();
    result.value.text = line.substr(start + 1, close - start - 1);
    if (close < line.size() && skipBlanks(line, close + 1) != line.size()) return refused();
    return result;
  }
  // A comma would start a second value, which a line entry does not take.
  if (line.find(',', start) != std::string_view::npos) return refused();
  std::string_view text = line.substr(start);
  // Only spaces are trimmed; a trailing tab stays.
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  result.value.text = text;
  return result;
}

ConvertedLine convertLine(LineKind kind, std::string_view line) {
  return kind == LineKind::number ? convertNumberLine(line) : convertTextLine(line);
}
