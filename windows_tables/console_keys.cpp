#include "windows_tables/console_keys.h"

#include <array>

#include "platform/cp437.h"
#include "platform/pc_keys.h"
#include "terminal_frames/key_decoder.h"

namespace {

KeyModifier modifierOf(unsigned controlKeys) {
  const bool shift = (controlKeys & consoleControlKeys::shift) != 0;
  const bool ctrl = (controlKeys & (consoleControlKeys::leftCtrl | consoleControlKeys::rightCtrl)) != 0;
  const bool alt = (controlKeys & (consoleControlKeys::leftAlt | consoleControlKeys::rightAlt)) != 0;
  const int count = (shift ? 1 : 0) + (ctrl ? 1 : 0) + (alt ? 1 : 0);
  if (count == 0) return KeyModifier::none;
  if (count > 1) return KeyModifier::other;
  if (shift) return KeyModifier::shift;
  return ctrl ? KeyModifier::ctrl : KeyModifier::alt;
}

struct CursorKey {
  unsigned virtualKey;
  EditingKey key;
};

constexpr std::array<CursorKey, 10> cursorKeys = {{
    {virtualKeys::home, EditingKey::home},
    {virtualKeys::up, EditingKey::up},
    {virtualKeys::pageUp, EditingKey::pageUp},
    {virtualKeys::left, EditingKey::left},
    {virtualKeys::right, EditingKey::right},
    {virtualKeys::end, EditingKey::end},
    {virtualKeys::down, EditingKey::down},
    {virtualKeys::pageDown, EditingKey::pageDown},
    {virtualKeys::insert, EditingKey::insert},
    {virtualKeys::del, EditingKey::del},
}};

// The character on the key a virtual code names, for the Alt and Ctrl forms
// (the console's own character for it is the plain one, or none).
char keyCapOf(unsigned virtualKey) {
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
    return static_cast<char>(virtualKey);
  }
  if (virtualKey == virtualKeys::minus) return '-';
  if (virtualKey == virtualKeys::equals) return '=';
  return '\0';
}

KeyText orNone(const std::optional<KeyText>& key) { return key.value_or(KeyText{}); }

KeyText typedCharacter(char16_t character) {
  if (character >= 0xD800 && character <= 0xDBFF) return keyOutsideCp437();  // first half of a pair
  if (character >= 0xDC00 && character <= 0xDFFF) return {};                  // its second half
  const int code = cp437OfUnicode(character);
  if (code < 0) return keyOutsideCp437();
  return KeyText(1, static_cast<char>(code));
}

}  // namespace

KeyText keyOfConsoleEvent(const ConsoleKeyEvent& event) {
  // A character composed with Alt and the keypad arrives with the release of Alt.
  if (!event.keyDown) {
    return event.virtualKey == virtualKeys::menu && event.character != 0 ? typedCharacter(event.character) : KeyText{};
  }
  const KeyModifier modifier = modifierOf(event.controlKeys);
  const unsigned key = event.virtualKey;

  if (key >= virtualKeys::f1 && key <= virtualKeys::f12) {
    return orNone(functionKeyText(static_cast<int>(key - virtualKeys::f1) + 1, modifier));
  }
  for (const CursorKey& cursor : cursorKeys) {
    if (cursor.virtualKey != key) continue;
    // The keypad's keys with Num Lock on type their digits instead.
    if (event.character != 0 && (event.controlKeys & consoleControlKeys::enhanced) == 0) break;
    return orNone(editingKeyText(cursor.key, modifier));
  }
  if (key == virtualKeys::tab) {
    if (modifier == KeyModifier::none) return "\t";
    return modifier == KeyModifier::shift ? shiftTabKey : KeyText{};
  }
  if (key == virtualKeys::cancel) return {};  // Ctrl+Break: the console's break, no key
  if (key == virtualKeys::printScreen) return modifier == KeyModifier::ctrl ? ctrlPrintScreenKey : KeyText{};
  // Ctrl+2 types no character, yet a PC gives it a key.
  if (modifier == KeyModifier::ctrl && event.character == 0 && keyCapOf(key) != '\0') {
    return orNone(ctrlKeyText(keyCapOf(key)));
  }

  // Right Alt on many layouts is Ctrl and Alt together (AltGr), and types
  // a character of its own.
  const bool ctrl = (event.controlKeys & (consoleControlKeys::leftCtrl | consoleControlKeys::rightCtrl)) != 0;
  const bool alt = (event.controlKeys & (consoleControlKeys::leftAlt | consoleControlKeys::rightAlt)) != 0;
  if (ctrl && alt && event.character != 0) return typedCharacter(event.character);
  // Shift+Alt+letter is Alt+letter on a PC.
  if (modifier == KeyModifier::alt || (alt && !ctrl && (event.controlKeys & consoleControlKeys::shift) != 0)) {
    const char cap = keyCapOf(key);
    return cap != '\0' ? orNone(altKeyText(cap)) : KeyText{};
  }
  if (event.character != 0) return typedCharacter(event.character);
  return {};
}
