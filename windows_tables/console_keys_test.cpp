/*
 * Runs a table of console key records through keyOfConsoleEvent and compares the key texts. The
 * rows cover each path of that function: function keys, cursor keys, Tab, the Ctrl and Alt forms,
 * typed characters and releases. Expected PC keys are written as extendedKey() with their code,
 * and an empty text means that the record gives no key.
 */
#include "windows_tables/console_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "terminal_frames/key_decoder.h"

namespace {

namespace ck = consoleControlKeys;
namespace vk = virtualKeys;

// The left-hand keys stand for both sides; the Ctrl+Left and AltGr rows use a right-hand bit.
constexpr unsigned ctrl = ck::leftCtrl;
constexpr unsigned alt = ck::leftAlt;
constexpr unsigned shift = ck::shift;
constexpr unsigned enhanced = ck::enhanced;

struct KeyCase {
  const char* what;
  ConsoleKeyEvent event;
  KeyText key;
};

// A press with scan code 0, which keyOfConsoleEvent does not read.
ConsoleKeyEvent down(unsigned virtualKey, char16_t character = 0, unsigned controlKeys = 0) {
  return {true, virtualKey, 0, character, controlKeys};
}

// Some rows differ only in a detail that decides the path. Home with the character 7 and no
// enhanced bit leaves the cursor-key loop and is typed as 7; with no character it is the Home key.
// Left Ctrl with right Alt counts as two modifiers, yet its character @ is typed, while
// Shift+Alt+A, also two, is taken as Alt+A because Ctrl is not down. Of a surrogate pair the first
// half gives keyOutsideCp437() and the second nothing, so the pair makes one key.
const std::vector<KeyCase> keyCases = {
    {"a letter", down('A', u'a'), "a"},
    {"a capital", down('A', u'A', shift), "A"},
    {"Enter", down(0x0D, u'\r'), "\r"},
    {"Escape", down(0x1B, 0x1B), "\x1b"},
    {"Backspace", down(0x08, 0x08), "\b"},
    {"Ctrl+A", down('A', 0x01, ctrl), "\x01"},
    {"Ctrl+C as a key", down('C', 0x03, ctrl), "\x03"},
    {"Ctrl+2 is code 0 and 3", down('2', 0, ctrl), extendedKey(3)},
    {"F1", down(vk::f1), extendedKey(59)},
    {"F10", down(vk::f1 + 9), extendedKey(68)},
    {"F11", down(vk::f1 + 10), extendedKey(133)},
    {"F12", down(vk::f12), extendedKey(134)},
    {"Shift+F1", down(vk::f1, 0, shift), extendedKey(84)},
    {"Ctrl+F1", down(vk::f1, 0, ctrl), extendedKey(94)},
    {"Alt+F1", down(vk::f1, 0, alt), extendedKey(104)},
    {"Shift+F12", down(vk::f12, 0, shift), extendedKey(136)},
    {"Alt+F12", down(vk::f12, 0, alt), extendedKey(140)},
    {"Shift+Ctrl+F1 is no PC key", down(vk::f1, 0, shift | ctrl), ""},
    {"Up", down(vk::up, 0, enhanced), extendedKey(72)},
    {"Home", down(vk::home, 0, enhanced), extendedKey(71)},
    {"End", down(vk::end, 0, enhanced), extendedKey(79)},
    {"Page Down", down(vk::pageDown, 0, enhanced), extendedKey(81)},
    {"Delete", down(vk::del, 0, enhanced), extendedKey(83)},
    {"Ctrl+Home", down(vk::home, 0, enhanced | ctrl), extendedKey(119)},
    {"Ctrl+Left", down(vk::left, 0, enhanced | ck::rightCtrl), extendedKey(115)},
    {"Ctrl+Page Up", down(vk::pageUp, 0, enhanced | ctrl), extendedKey(132)},
    {"Ctrl+Up is no PC key", down(vk::up, 0, enhanced | ctrl), ""},
    {"keypad Home with Num Lock types 7", down(vk::home, u'7'), "7"},
    {"keypad Home without Num Lock", down(vk::home), extendedKey(71)},
    {"Tab", down(vk::tab, u'\t'), "\t"},
    {"Shift+Tab", down(vk::tab, u'\t', shift), extendedKey(15)},
    {"Alt+A", down('A', u'a', alt), extendedKey(30)},
    {"Alt+Z", down('Z', 0, alt), extendedKey(44)},
    {"Shift+Alt+A is Alt+A", down('A', u'A', alt | shift), extendedKey(30)},
    {"Alt+1", down('1', u'1', alt), extendedKey(120)},
    {"Alt+0", down('0', u'0', alt), extendedKey(129)},
    {"Alt+-", down(vk::minus, u'-', alt), extendedKey(130)},
    {"Alt+=", down(vk::equals, u'=', alt), extendedKey(131)},
    {"AltGr types its character", down('Q', u'@', ck::leftCtrl | ck::rightAlt), "@"},
    {"Ctrl+Print Screen", down(vk::printScreen, 0, ctrl), extendedKey(114)},
    {"Ctrl+Break gives no key (the console's break)", down(vk::cancel, 0x03, ctrl), ""},
    {"a character of code page 437", down(0, u'\u00e9'), "\x82"},
    {"a box line", down(0, u'\u2550'), "\xcd"},
    {"a character outside code page 437", down(0, u'\u20ac'), keyOutsideCp437()},
    {"the first half of a pair", down(0, 0xD83D), keyOutsideCp437()},
    {"the second half of a pair", down(0, 0xDE00), ""},
    {"Shift alone", down(0x10, 0, shift), ""},
    {"a release", {false, 'A', 0, u'a', 0}, ""},
    {"Alt and the keypad: the character with Alt's release", {false, vk::menu, 0, u'\u00e9', 0}, "\x82"},
};

TEST(ConsoleKeys, EachRecordGivesThePcKey) {
  // A failed row prints its name and the loop goes on, so one run shows every wrong row.
  for (const KeyCase& c : keyCases) EXPECT_EQ(keyOfConsoleEvent(c.event), c.key) << c.what;
}

}  // namespace
