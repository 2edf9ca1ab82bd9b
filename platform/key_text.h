// One key press as text: a single code page 437 character, or code 0
// followed by the PC scan code for an extended key. The empty text means
// no key.
#pragma once

#include <string>

using KeyText = std::string;

inline KeyText extendedKey(int scanCode) { return KeyText{'\0', static_cast<char>(scanCode)}; }

inline bool isExtendedKey(const KeyText& key) { return key.size() == 2 && key[0] == '\0'; }
