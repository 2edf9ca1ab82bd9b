// Turning a typed line into the value a line entry asks for, or refusing it.
#pragma once

#include <string>
#include <string_view>

#include "shell/number.h"

enum class LineKind { number, text };

struct LineValue {
  Number number = 0;  // kind number
  std::string text;   // kind text
};

struct ConvertedLine {
  bool usable = true;
  // For a refused line: "Overflow" or "Type mismatch" when the conversion
  // gave a reason, otherwise empty (the line is only asked for again).
  std::string_view message;
  LineValue value;
};

// A number: parseNumber, then nothing but blanks may follow.
ConvertedLine convertNumberLine(std::string_view line);
// A text: quoted, or up to a comma with trailing spaces removed.
ConvertedLine convertTextLine(std::string_view line);

ConvertedLine convertLine(LineKind kind, std::string_view line);
