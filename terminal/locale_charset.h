// The character set of the user's locale, for a terminal of a POSIX system.
#pragma once

#include "terminal_frames/terminal_charset.h"

// The set of the user's locale (LC_ALL, then LC_CTYPE, then LANG). The C
// and POSIX locales, UTF-8 and the multibyte sets give UTF-8: a container
// often reports C for what is really a UTF-8 terminal.
TerminalCharset charsetOfLocale();
