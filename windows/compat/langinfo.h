// The one piece of <langinfo.h> the shared character-set code asks for.
// A Windows console's character set is its code page, which the console
// platform reads itself; the locale's name is never asked for there.
#pragma once

#define CODESET 0

inline const char* nl_langinfo(int) { return "UTF-8"; }
