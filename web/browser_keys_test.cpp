// The key table as the page uses it: browser key presses against the key
// texts a PC keyboard gives (and the terminal build gives for the same keys).
#include "web/browser_keys.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using KeyTexts = std::vector<KeyText>;

// A press: key and code as a US keyboard gives them, and the modifiers held
// ("shift ctrl alt meta altgraph").
bool holds(std::string_view modifiers, std::string_view name) {
  // Compares whole words between blanks, so that "altgraph" does not count as "alt". In "altgraph
  // ctrl alt" the word ends are 8, 13 and 17, and a search for "alt" matches only the last word.
  // An empty list never enters the loop and holds nothing.
  std::size_t at = 0;
  while (at < modifiers.size()) {
    std::size_t end = modifiers.find(' ', at);
    if (end == std::string_view::npos) end = modifiers.size();
    if (modifiers.substr(at, end - at) == name) return true;
    at = end + 1;
  }
  return false;
}

// The fields are views and copy no text, so key and code must outlive the press; the cases pass
// string literals. The composing flag keeps its default, false.
BrowserKeyPress press(std::string_view key, std::string_view code = "", std::string_view modifiers = "") {
  BrowserKeyPress p;
  p.key = key;
  p.code = code;
  p.shift = holds(modifiers, "shift");
  p.ctrl = holds(modifiers, "ctrl");
  p.alt = holds(modifiers, "alt");
  p.meta = holds(modifiers, "meta");
  p.altGraph = holds(modifiers, "altgraph");
  return p;
}

// One key whose text is a single byte. Codes above 127, such as 0x82, go through the cast to char,
// just as the code under test makes them.
KeyTexts character(int code) { return {KeyText(1, static_cast<char>(code))}; }
KeyTexts extended(int scanCode) { return {extendedKey(scanCode)}; }
// An empty list means that the page takes the press but types nothing; the empty optional below
// means that the browser keeps the press. The two compare unequal, so a case fails if one is given
// for the other.
const KeyTexts noKey;
const std::optional<KeyTexts> leftToTheBrowser;

// The name serves only to tell which case failed.
struct KeyCase {
  const char* name;
  BrowserKeyPress press;
  std::optional<KeyTexts> texts;
};

TEST(BrowserKeysTest, PressesGiveThePcKeyTexts) {
  // Some cases pin down the order of the decisions. AltGr arrives with ctrl and alt set as well,
  // yet must count as no modifier, or @ would be lost. Ctrl+Shift+C is a mixed modifier but still
  // takes the Ctrl path and gives 3. Alt+Q goes by the key's place, so it gives scan code 16 even
  // where the layout types @. A key without an Alt form, such as the comma, is swallowed, while
  // Ctrl+0, which has no Ctrl form, goes back to the browser.
  const KeyCase cases[] = {
      // Characters: ASCII as itself, others as their code page 437 codes.
      {"a", press("a", "KeyA"), character(97)},
      {"A with Shift", press("A", "KeyA", "shift"), character(65)},
      {"7", press("7", "Digit7"), character(55)},
      {"&", press("&", "Digit7", "shift"), character(38)},
      {"space", press(" ", "Space"), character(32)},
      {"\xc3\xa9", press("\xc3\xa9", "Digit2"), character(0x82)},
      {"\xc2\xa3", press("\xc2\xa3", "Digit3", "shift"), character(0x9c)},
      {"\xe2\x82\xac (not in the set)", press("\xe2\x82\xac", "KeyE", "altgraph ctrl alt"), noKey},
      {"@ with AltGr", press("@", "KeyQ", "altgraph ctrl alt"), character(64)},
      {"keypad 5", press("5", "Numpad5"), character(53)},
      // Keys with codes of their own.
      {"Enter", press("Enter", "Enter"), character(13)},
      {"keypad Enter", press("Enter", "NumpadEnter"), character(13)},
      {"Ctrl+Enter", press("Enter", "Enter", "ctrl"), character(10)},
      {"Alt+Enter", press("Enter", "Enter", "alt"), noKey},
      {"Escape", press("Escape", "Escape"), character(27)},
      {"Backspace", press("Backspace", "Backspace"), character(8)},
      {"Tab", press("Tab", "Tab"), character(9)},
      {"Shift+Tab", press("Tab", "Tab", "shift"), extended(15)},
      // Ctrl with a letter, and the other Ctrl keys a PC reports.
      {"Ctrl+A", press("a", "KeyA", "ctrl"), character(1)},
      {"Ctrl+C", press("c", "KeyC", "ctrl"), character(3)},
      {"Ctrl+Z", press("z", "KeyZ", "ctrl"), character(26)},
      {"Ctrl+Shift+C", press("C", "KeyC", "ctrl shift"), character(3)},
      {"Ctrl+2", press("2", "Digit2", "ctrl"), extended(3)},
      {"Ctrl+6", press("6", "Digit6", "ctrl"), character(30)},
      {"Ctrl+[", press("[", "BracketLeft", "ctrl"), character(27)},
      {"Ctrl+0 (zoom, left to the browser)", press("0", "Digit0", "ctrl"), leftToTheBrowser},
      {"Ctrl+Break", press("Cancel", "Pause", "ctrl"), noKey},
      {"Ctrl+PrtSc", press("PrintScreen", "PrintScreen", "ctrl"), extended(114)},
      // Alt with a letter, a digit, - and =.
      {"Alt+A", press("a", "KeyA", "alt"), extended(30)},
      {"Alt+Z", press("z", "KeyZ", "alt"), extended(44)},
      {"Alt+Q on a layout where it types @", press("@", "KeyQ", "alt"), extended(16)},
      {"Alt+1", press("1", "Digit1", "alt"), extended(120)},
      {"Alt+0", press("0", "Digit0", "alt"), extended(129)},
      {"Alt+-", press("-", "Minus", "alt"), extended(130)},
      {"Alt+=", press("=", "Equal", "alt"), extended(131)},
      {"Alt+, (no key)", press(",", "Comma", "alt"), noKey},
      // Function keys alone and with one modifier.
      {"F1", press("F1", "F1"), extended(59)},
      {"F10", press("F10", "F10"), extended(68)},
      {"F11", press("F11", "F11"), extended(133)},
      {"F12", press("F12", "F12"), extended(134)},
      {"Shift+F1", press("F1", "F1", "shift"), extended(84)},
      {"Shift+F12", press("F12", "F12", "shift"), extended(136)},
      {"Ctrl+F5", press("F5", "F5", "ctrl"), extended(98)},
      {"Ctrl+F11", press("F11", "F11", "ctrl"), extended(137)},
      {"Alt+F10", press("F10", "F10", "alt"), extended(113)},
      {"Alt+F12", press("F12", "F12", "alt"), extended(140)},
      {"Ctrl+Shift+F1 (no key)", press("F1", "F1", "ctrl shift"), noKey},
      // Cursor and editing keys, and the Ctrl forms.
      {"Up", press("ArrowUp", "ArrowUp"), extended(72)},
      {"Down", press("ArrowDown", "ArrowDown"), extended(80)},
      {"Left", press("ArrowLeft", "ArrowLeft"), extended(75)},
      {"Right", press("ArrowRight", "ArrowRight"), extended(77)},
      {"Home", press("Home", "Home"), extended(71)},
      {"End", press("End", "End"), extended(79)},
      {"Page Up", press("PageUp", "PageUp"), extended(73)},
      {"Page Down", press("PageDown", "PageDown"), extended(81)},
      {"Insert", press("Insert", "Insert"), extended(82)},
      {"Delete", press("Delete", "Delete"), extended(83)},
      {"Ctrl+Left", press("ArrowLeft", "ArrowLeft", "ctrl"), extended(115)},
      {"Ctrl+Right", press("ArrowRight", "ArrowRight", "ctrl"), extended(116)},
      {"Ctrl+Home", press("Home", "Home", "ctrl"), extended(119)},
      {"Ctrl+End", press("End", "End", "ctrl"), extended(117)},
      {"Ctrl+Page Up", press("PageUp", "PageUp", "ctrl"), extended(132)},
      {"Ctrl+Page Down", press("PageDown", "PageDown", "ctrl"), extended(118)},
      {"Ctrl+Up (no key)", press("ArrowUp", "ArrowUp", "ctrl"), noKey},
      {"Shift+Right (no key)", press("ArrowRight", "ArrowRight", "shift"), noKey},
      {"keypad centre (no key)", press("Clear", "Numpad5"), noKey},
      // Presses the page leaves to the browser or the system.
      {"Shift alone", press("Shift", "ShiftLeft", "shift"), leftToTheBrowser},
      {"Meta+R", press("r", "KeyR", "meta"), leftToTheBrowser},
      {"a volume key", press("AudioVolumeUp", "AudioVolumeUp"), leftToTheBrowser},
  };
  // EXPECT_EQ goes on after a mismatch, so one run reports every failing case by its name.
  for (const KeyCase& c : cases) EXPECT_EQ(keyTextsOfPress(c.press), c.texts) << c.name;
}

// Covers the three kinds of line break, a character outside ASCII that has a code, one that has
// none, and the tab.
TEST(BrowserKeysTest, PastedTextIsTypedAsKeysLineBreaksAsEnterOthersLeftOut) {
  // Builds the expected list with one key text for each code, not one text holding them all,
  // because pasted characters arrive as separate keys.
  auto keys = [](std::initializer_list<int> codes) {
    KeyTexts texts;
    for (int code : codes) texts.push_back(KeyText(1, static_cast<char>(code)));
    return texts;
  };
  // CR LF gives a single 13, since a line feed right after a return is skipped; the euro sign has
  // no code and vanishes; the last LF alone gives 13 again. The literal is split before the 3
  // because a hex escape takes in every hex digit that follows, and would read \xac3 as one
  // number.
  EXPECT_EQ(keyTextsOfPastedText("Hi \xc3\xa9\r\n\xe2\x82\xac" "3\n"), keys({72, 105, 32, 0x82, 13, 51, 13}));
  // A lone CR is one Enter, and two LFs in a row are two, because only a preceding CR makes a line
  // feed disappear. The tab is kept as 9, although other codes below 32 are dropped.
  EXPECT_EQ(keyTextsOfPastedText("a\rb\n\nc\tz"), keys({97, 13, 98, 13, 13, 99, 9, 122}));
}

}  // namespace
