// The keys of a PC keyboard as key texts: the scan codes of the function,
// cursor and editing keys, and the forms a PC gives for them with Shift,
// Ctrl or Alt. Every platform's keyboard (a terminal's bytes in
// terminal_frames/key_decoder.cpp, a browser's key events in
// web/browser_keys.cpp) is turned into key texts through these, so a key's
// code is written once.
// Pure functions over small tables; a platform first works out which key
// was pressed and which one modifier was held, then asks here.
#pragma once

#include <optional>

#include "platform/key_text.h"

// The one modifier held with a key; `other` for two or more together
// (a PC gives no key for most of those).
enum class KeyModifier { none, shift, alt, ctrl, other };

// The cursor and editing keys (of the keypad and the cursor block alike).
enum class EditingKey { home, up, pageUp, left, right, end, down, pageDown, insert, del };

// F1 to F12 alone or with one modifier; Shift+Ctrl and the like give no key.
std::optional<KeyText> functionKeyText(int number, KeyModifier modifier);

// A cursor or editing key alone, or with Ctrl where a PC reports that form;
// every other combination gives no key.
std::optional<KeyText> editingKeyText(EditingKey key, KeyModifier modifier);

// Alt with a letter (either case), a digit, "-" or "="; nothing for others.
std::optional<KeyText> altKeyText(char key);

// Ctrl with a letter (either case) or with 2, 6, "-", "[", "\" or "]", the
// keys a PC gives a Ctrl form for; nothing for others.
std::optional<KeyText> ctrlKeyText(char key);

// Keys of their own.
inline const KeyText shiftTabKey = extendedKey(15);
inline const KeyText ctrlPrintScreenKey = extendedKey(114);
