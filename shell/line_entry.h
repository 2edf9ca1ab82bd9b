// Line entry: the "? " prompt, an editable line of up to 255 characters,
// and a conversion that asks again ("Redo from start") until the line is
// usable.
#pragma once

#include <string>

#include "shell/line_conversion.h"
#include "shell/number.h"

LineValue inputLine(LineKind kind);

// Shorthands for the two kinds.
Number inputNumber();
std::string inputText();
