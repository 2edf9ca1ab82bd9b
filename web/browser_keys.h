// A browser's key events and pasted text as the key texts a PC keyboard
// gives: the same scan codes and Shift, Ctrl and Alt forms as the
// terminal's keys (platform/pc_keys.h). Pure code over the event's fields.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/key_text.h"

// A key press as a browser reports it (a KeyboardEvent).
struct BrowserKeyPress {
  std::string_view code;  // the key's place on the keyboard: "KeyA", "Digit2", "Numpad5"
  std::string_view key;   // UTF-8: the character it types ("a", "é") or its name ("Enter", "F1")
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  bool altGraph = false;   // AltGr (Ctrl+Alt on some systems): the layout types a character
  bool composing = false;  // part of an input method's composition
};

// The key texts of one press: empty when the press is taken but gives no
// key (as a PC ignores Ctrl+Up), nothing when the press is the browser's
// or the system's (Meta, Ctrl+0, a volume key, a modifier alone).
std::optional<std::vector<KeyText>> keyTextsOfPress(const BrowserKeyPress& press);

// Pasted text as typed keys: each character with a code page 437 code is
// one key, a line break (CR LF, CR or LF) is Enter, anything else is left out.
std::vector<KeyText> keyTextsOfPastedText(std::string_view utf8);
