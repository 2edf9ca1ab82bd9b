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
