// The one text-to-number rule, used by line entry and by the number fields
// of character files.
#pragma once

#include <cstddef>
#include <string_view>

#include "shell/number.h"

enum class ParseStatus { ok, overflow, typeMismatch };

struct ParsedNumber {
  Number value = 0;
  std::size_t end = 0;  // where the number ends (blanks before it consumed)
  ParseStatus status = ParseStatus::ok;
};

ParsedNumber parseNumber(std::string_view text);

// The number at the start of a text as a character file's number field
// reads it: a suffix that does not fit the number ("3.5%") ends the number
// before it instead of making it unusable.
ParsedNumber parseLeadingNumber(std::string_view text);
