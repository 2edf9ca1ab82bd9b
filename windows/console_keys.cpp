#include "windows/console_keys.h"

#include <array>

#include "platform/cp437.h"
#include "terminal/key_decoder.h"

namespace {

enum class Modifier { none, shift, ctrl, alt, other };

Modifier modifierOf(unsigned controlKeys) {
  const bool shift = (controlKeys & consoleControlKeys::shift) != 0;
  const bool ctrl = (controlKeys & (consoleControlKeys::leftCtrl | consoleControlKeys::rightCtrl)) != 0;
  const bool alt = (controlKeys & (consoleControlKeys::leftAlt | consoleControlKeys::rightAlt)) != 0;
  const int count = int{shift} + int{ctrl} + int{alt};
  if (count == 0) return Modifier::none;
  if (count > 1) return Modifier::other;
  if (shift) return Modifier::shift;
  return ctrl ? Modifier::ctrl : Modifier::alt;
}

// F1 to F12: the scan codes of F1 alone, with Shift, Ctrl and Alt, and of F11.
KeyText functionKey(unsigned number, Modifier modifier) {
  constexpr std::array<int, 4> firstOfTen = {59, 84, 94, 104};
  constexpr std::array<int, 4> firstOfEleven = {133, 135, 137, 139};
  if (modifier == Modifier::other) return {};
  const auto column = static_cast<std::size_t>(modifier);
  const int offset = static_cast<int>(number);
  if (number <= 10) return extendedKey(firstOfTen[column] + offset - 1);
  return extendedKey(firstOfEleven[column] + offset - 11);
}

struct CursorKey {
  unsigned virtualKey;
  int plain;
  int withCtrl;  // 0: Ctrl with this key gives no key
};

constexpr std::array<CursorKey, 10> cursorKeys = {{
    {virtualKeys::home, 71, 119},
    {virtualKeys::up, 72, 0},
    {virtualKeys::pageUp, 73, 132},
    {virtualKeys::left, 75, 115},
    {virtualKeys::right, 77, 116},
    {virtualKeys::end, 79, 117},
    {virtualKeys::down, 80, 0},
    {virtualKeys::pageDown, 81, 118},
    {virtualKeys::insert, 82, 0},
    {virtualKeys::del, 83, 0},
}};

// Alt with a letter, a digit, "-" or "=", by the key's virtual code (the
// console's character for it is the plain one, or none).
KeyText altKey(unsigned virtualKey) {
  constexpr std::array<int, 26> letters = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (virtualKey >= 'A' && virtualKey <= 'Z') return extendedKey(letters[virtualKey - 'A']);
  if (virtualKey >= '1' && virtualKey <= '9') return extendedKey(120 + static_cast<int>(virtualKey - '1'));
  if (virtualKey == '0') return extendedKey(129);
  if (virtualKey == virtualKeys::minus) return extendedKey(130);
  if (virtualKey == virtualKeys::equals) return extendedKey(131);
  return {};
}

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
  const Modifier modifier = modifierOf(event.controlKeys);
  const unsigned key = event.virtualKey;

  if (key >= virtualKeys::f1 && key <= virtualKeys::f12) return functionKey(key - virtualKeys::f1 + 1, modifier);
  for (const CursorKey& cursor : cursorKeys) {
    if (cursor.virtualKey != key) continue;
    // The keypad's keys with Num Lock on type their digits instead.
    if (event.character != 0 && (event.controlKeys & consoleControlKeys::enhanced) == 0) break;
    if (modifier == Modifier::none) return extendedKey(cursor.plain);
    if (modifier == Modifier::ctrl && cursor.withCtrl != 0) return extendedKey(cursor.withCtrl);
    return {};
  }
  if (key == virtualKeys::tab) {
    if (modifier == Modifier::none) return "\t";
    return modifier == Modifier::shift ? extendedKey(15) : KeyText{};
  }
  if (key == virtualKeys::cancel) return {};
  if (key == virtualKeys::printScreen) return modifier == Modifier::ctrl ? extendedKey(114) : KeyText{};
  if (modifier == Modifier::ctrl && key == '2') return extendedKey(3);

  // Right Alt on many layouts is Ctrl and Alt together (AltGr), and types
  // a character of its own.
  const bool altGr = (event.controlKeys & (consoleControlKeys::leftCtrl | consoleControlKeys::rightCtrl)) != 0 &&
                     (event.controlKeys & (consoleControlKeys::leftAlt | consoleControlKeys::rightAlt)) != 0;
  if (altGr && event.character != 0) return typedCharacter(event.character);
  if (modifier == Modifier::alt) return altKey(key);
  if (modifier == Modifier::other && (event.controlKeys & consoleControlKeys::shift) != 0 &&
      (event.controlKeys & (consoleControlKeys::leftAlt | consoleControlKeys::rightAlt)) != 0) {
    return altKey(key);  // Shift+Alt+letter is Alt+letter on a PC
  }
  if (event.character != 0) return typedCharacter(event.character);
  return {};
}
