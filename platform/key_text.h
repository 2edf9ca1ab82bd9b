// One key press as text: a single code page 437 character, or code 0
// followed by the PC scan code for an extended key. The empty text means
// no key.
#pragma once

#include <string>

using KeyText = std::string;

inline KeyText extendedKey(int scanCode) { return KeyText{'\0', static_cast<char>(scanCode)}; }

inline bool isExtendedKey(const KeyText& key) { return key.size() == 2 && key[0] == '\0'; }

// The key of a typed character that code page 437 does not have (the euro
// sign, an emoji, a CJK character): an extended key with a scan code no PC
// key has, so that it means nothing wherever it is read, like any other key
// of no use there (the bell in a line entry, no choice at a menu).
inline KeyText keyOutsideCp437() { return KeyText{'\0', '\xff'}; }
