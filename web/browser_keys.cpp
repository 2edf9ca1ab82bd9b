#include "web/browser_keys.h"

#include <array>
#include <cstddef>
#include <utility>

#include "platform/cp437.h"
#include "platform/pc_keys.h"
#include "platform/utf8.h"

namespace {

using namespace std::string_view_literals;

// Keys that only change or start what other keys give.
constexpr std::array modifierKeys = {"Shift"sv, "Control"sv, "Alt"sv,  "AltGraph"sv, "Meta"sv,        "OS"sv,
                                     "CapsLock"sv, "NumLock"sv, "ScrollLock"sv, "Fn"sv, "FnLock"sv, "Hyper"sv,
                                     "Super"sv, "Dead"sv, "Process"sv, "Unidentified"sv, "Compose"sv};

struct NamedEditingKey {
  std::string_view name;
  EditingKey key;
};
constexpr std::array<NamedEditingKey, 10> editingKeys = {{
    {"Home", EditingKey::home},
    {"ArrowUp", EditingKey::up},
    {"PageUp", EditingKey::pageUp},
    {"ArrowLeft", EditingKey::left},
    {"ArrowRight", EditingKey::right},
    {"End", EditingKey::end},
    {"ArrowDown", EditingKey::down},
    {"PageDown", EditingKey::pageDown},
    {"Insert", EditingKey::insert},
    {"Delete", EditingKey::del},
}};

// Keys by their place, for Alt and Ctrl with them.
struct PlacedKey {
  std::string_view code;
  char key;
};
constexpr std::array<PlacedKey, 5> punctuationKeys = {{
    {"Minus", '-'}, {"Equal", '='}, {"BracketLeft", '['}, {"Backslash", '\\'}, {"BracketRight", ']'}}};

// AltGr types a character of the layout, so it counts as no modifier.
KeyModifier modifierOf(const BrowserKeyPress& press) {
  if (press.altGraph) return KeyModifier::none;
  if (!press.shift && !press.ctrl && !press.alt) return KeyModifier::none;
  if (press.shift && !press.ctrl && !press.alt) return KeyModifier::shift;
  if (press.ctrl && !press.shift && !press.alt) return KeyModifier::ctrl;
  if (press.alt && !press.shift && !press.ctrl) return KeyModifier::alt;
  return KeyModifier::other;
}

// F1 to F12 as 1 to 12, or 0.
int functionKeyNumber(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int number = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  if (key[1] == '0' || number > 12) return 0;
  return number;
}

// The key a press is on, for its Alt and Ctrl forms: a letter by its place
// (the forms follow the key, not what the layout would type with them) or
// by what it types, a digit or punctuation key by its place.
std::optional<char> pcKeyOf(const BrowserKeyPress& press) {
  if (press.code.size() == 4 && press.code.substr(0, 3) == "Key" && press.code[3] >= 'A' && press.code[3] <= 'Z') {
    return press.code[3];
  }
  if (press.key.size() == 1) {
    const char c = press.key[0];
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return c;
  }
  if (press.code.size() == 6 && press.code.substr(0, 5) == "Digit" && press.code[5] >= '0' && press.code[5] <= '9') {
    return press.code[5];
  }
  for (const PlacedKey& placed : punctuationKeys) {
    if (placed.code == press.code) return placed.key;
  }
  return std::nullopt;
}

using KeyTexts = std::vector<KeyText>;

KeyTexts oneOrNone(const std::optional<KeyText>& key) { return key ? KeyTexts{*key} : KeyTexts{}; }

KeyText character(char code) { return KeyText(1, code); }

// What the page does with a press: its key texts, or nothing when the
// press is left to the browser.
struct Decision {
  std::optional<KeyTexts> texts;
};

Decision taken(KeyTexts texts) { return {std::move(texts)}; }
const Decision leftToTheBrowser{};

// Keys with a name that give the same texts whatever the layout; nothing
// for other keys.
std::optional<Decision> namedKeyTexts(std::string_view key, KeyModifier modifier) {
  if (const int number = functionKeyNumber(key); number > 0) return taken(oneOrNone(functionKeyText(number, modifier)));
  for (const NamedEditingKey& editing : editingKeys) {
    if (editing.name == key) return taken(oneOrNone(editingKeyText(editing.key, modifier)));
  }
  const bool plainOrShift = modifier == KeyModifier::none || modifier == KeyModifier::shift;
  const bool ctrlOrLess = plainOrShift || modifier == KeyModifier::ctrl;
  if (key == "Enter") {
    if (plainOrShift) return taken(KeyTexts{character('\r')});
    return taken(modifier == KeyModifier::ctrl ? KeyTexts{character('\n')} : KeyTexts{});
  }
  if (key == "Escape") return taken(ctrlOrLess ? KeyTexts{character('\x1b')} : KeyTexts{});
  if (key == "Backspace") return taken(ctrlOrLess ? KeyTexts{character('\x08')} : KeyTexts{});
  if (key == "Tab") {
    if (modifier == KeyModifier::none) return taken(KeyTexts{character('\t')});
    return taken(modifier == KeyModifier::shift ? KeyTexts{shiftTabKey} : KeyTexts{});
  }
  if (key == "PrintScreen") {
    if (modifier == KeyModifier::ctrl) return taken(KeyTexts{ctrlPrintScreenKey});
    return leftToTheBrowser;
  }
  // Ctrl+Break gives no key, as on a PC; Clear is the keypad's centre key.
  if (key == "Pause" || key == "Cancel" || key == "Clear") return taken(KeyTexts{});
  return std::nullopt;
}

}  // namespace

std::optional<KeyTexts> keyTextsOfPress(const BrowserKeyPress& press) {
  if (press.meta || press.composing) return std::nullopt;
  for (std::string_view modifierKey : modifierKeys) {
    if (press.key == modifierKey) return std::nullopt;
  }
  const KeyModifier modifier = modifierOf(press);
  if (std::optional<Decision> named = namedKeyTexts(press.key, modifier)) return named->texts;

  if (modifier == KeyModifier::alt) {
    const std::optional<char> key = pcKeyOf(press);
    return key ? oneOrNone(altKeyText(*key)) : KeyTexts{};
  }
  if (modifier == KeyModifier::ctrl || (modifier == KeyModifier::other && press.ctrl && !press.alt)) {
    const std::optional<char> key = pcKeyOf(press);
    std::optional<KeyText> text = key ? ctrlKeyText(*key) : std::nullopt;
    if (text) return KeyTexts{*text};
    return std::nullopt;  // Ctrl+0, Ctrl+= and the like stay the browser's (zoom)
  }
  if (modifier == KeyModifier::other) return KeyTexts{};

  const std::vector<char32_t> characters = charactersOfUtf8(press.key);
  if (characters.size() != 1) return std::nullopt;  // a key without a character (volume, media...)
  const int code = cp437OfUnicode(characters[0]);
  return code > 0 ? KeyTexts{character(static_cast<char>(code))} : KeyTexts{};
}

std::vector<KeyText> keyTextsOfPastedText(std::string_view utf8) {
  std::vector<KeyText> keys;
  char32_t previous = 0;
  for (char32_t c : charactersOfUtf8(utf8)) {
    const bool lineFeedAfterReturn = c == '\n' && previous == '\r';
    previous = c;
    if (c == '\r' || c == '\n') {
      if (!lineFeedAfterReturn) keys.push_back(character('\r'));
      continue;
    }
    const int code = cp437OfUnicode(c);
    if (code >= 32 || code == '\t') keys.push_back(character(static_cast<char>(code)));
  }
  return keys;
}
