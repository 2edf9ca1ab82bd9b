// The one number-to-text rule, used on the screen, the printer and in
// character files: a sign position, at most seven significant digits in
// fixed or exponent notation, and one trailing blank (" 15 ", "-.25 ",
// " 1.234568E+07 ").
#pragma once

#include <string>

#include "shell/number.h"

std::string formatNumber(Number value);
