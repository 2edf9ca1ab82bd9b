#include "shell/line_entry.h"

LineValue inputLine(LineKind) { return {}; }

Number inputNumber() { return inputLine(LineKind::number).number; }
std::string inputText() { return inputLine(LineKind::text).text; }
