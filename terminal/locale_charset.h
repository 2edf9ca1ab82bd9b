// The character set of the user's locale, for a terminal of a POSIX system.
#pragma once

#include <string_view>

#include "terminal/terminal_charset.h"

// The set of the user's locale (LC_ALL, then LC_CTYPE, then LANG). The C
// and POSIX locales, UTF-8 and the multibyte sets give UTF-8: a container
// often reports C for what is really a UTF-8 terminal. A name that tells
// this by itself is taken at its word, without loading the locale's data.
TerminalCharset charsetOfLocale();

// The locale name that sets the character set, as the C library chooses
// it: the first of LC_ALL, LC_CTYPE and LANG that is set and not empty;
// empty when none is (the C locale). Null arguments are unset variables.
std::string_view chosenLocaleName(const char* all, const char* ctype, const char* lang);

// Whether the locale `name` gives UTF-8 by its name alone: the empty name,
// C and POSIX, and every name whose code set is UTF-8 ("en_US.UTF-8",
// "C.utf8", any case and spelling of it, a "@modifier" after it). Any
// other name (an 8-bit code set, or none, as "de_DE" or an alias) needs
// the locale's own data.
bool localeNameGivesUtf8(std::string_view name);
