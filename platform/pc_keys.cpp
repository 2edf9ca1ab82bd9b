#include "platform/pc_keys.h"

#include <array>
#include <cstddef>

std::optional<KeyText> functionKeyText(int number, KeyModifier modifier) {
  if (number < 1 || number > 12) return std::nullopt;
  // Scan codes of F1, Shift+F1, Ctrl+F1, Alt+F1 and of F11 with the same.
  constexpr std::array<int, 4> firstOfTen = {59, 84, 94, 104};
  constexpr std::array<int, 4> firstOfEleven = {133, 135, 137, 139};
  std::size_t column = 0;
  switch (modifier) {
    case KeyModifier::none: column = 0; break;
    case KeyModifier::shift: column = 1; break;
    case KeyModifier::ctrl: column = 2; break;
    case KeyModifier::alt: column = 3; break;
    case KeyModifier::other: return std::nullopt;
  }
  if (number <= 10) return extendedKey(firstOfTen[column] + number - 1);
  return extendedKey(firstOfEleven[column] + number - 11);
}

std::optional<KeyText> editingKeyText(EditingKey key, KeyModifier modifier) {
  struct Codes {
    int plain;
    int withCtrl;  // 0: Ctrl with this key gives no key
  };
  constexpr std::array<Codes, 10> codes = {{
      {71, 119},  // Home
      {72, 0},    // Up
      {73, 132},  // Page Up
      {75, 115},  // Left
      {77, 116},  // Right
      {79, 117},  // End
      {80, 0},    // Down
      {81, 118},  // Page Down
      {82, 0},    // Insert
      {83, 0},    // Delete
  }};
  const Codes& code = codes[static_cast<std::size_t>(key)];
  if (modifier == KeyModifier::none) return extendedKey(code.plain);
  if (modifier == KeyModifier::ctrl && code.withCtrl != 0) return extendedKey(code.withCtrl);
  return std::nullopt;
}

std::optional<KeyText> altKeyText(char key) {
  // Scan codes of the letter keys A to Z.
  constexpr std::array<int, 26> letters = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (key >= 'a' && key <= 'z') return extendedKey(letters[static_cast<std::size_t>(key - 'a')]);
  if (key >= 'A' && key <= 'Z') return extendedKey(letters[static_cast<std::size_t>(key - 'A')]);
  if (key >= '1' && key <= '9') return extendedKey(120 + (key - '1'));
  if (key == '0') return extendedKey(129);
  if (key == '-') return extendedKey(130);
  if (key == '=') return extendedKey(131);
  return std::nullopt;
}

std::optional<KeyText> ctrlKeyText(char key) {
  if (key >= 'a' && key <= 'z') return KeyText(1, static_cast<char>(key - 'a' + 1));
  if (key >= 'A' && key <= 'Z') return KeyText(1, static_cast<char>(key - 'A' + 1));
  switch (key) {
    case '2': return extendedKey(3);  // Ctrl+2 is NUL, which a PC reports as an extended key
    case '6': return KeyText(1, '\x1e');
    case '-': return KeyText(1, '\x1f');
    case '[': return KeyText(1, '\x1b');
    case '\\': return KeyText(1, '\x1c');
    case ']': return KeyText(1, '\x1d');
    default: return std::nullopt;
  }
}
