#include "shell/number_parse.h"

ParsedNumber parseNumber(std::string_view) { return {}; }
