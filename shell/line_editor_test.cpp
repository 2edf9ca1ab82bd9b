/*
 * Checks editLine as a plain function, with no screen drawn. A table holds one key press per row:
 * the line, edit position and insert mode before it, and the same three after it together with the
 * effect reported. One test walks that table, and a second feeds the control codes that type
 * themselves to an empty line. Every press starts from an EntryLine of its own, so rows can be
 * added or moved freely.
 */
#include "shell/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/key_text.h"
#include "testing/headless_platform.h"

namespace {

struct EditCase {
  const char* what;
  std::string text;
  std::size_t position;
  bool insert;
  KeyText key;
  std::string textAfter;
  std::size_t positionAfter;
  bool insertAfter;
  // Rows that leave this out expect KeyEffect::edited, which editLine also returns when nothing
  // changed, as for Left at the start of the line.
  KeyEffect effect = KeyEffect::edited;
};

// The numbers are scan codes and must agree with extendedBindings in the editor. These constants
// and the full line below are set up at run time in the order they are written, so they have to
// stay above the table that copies them.
const KeyText home = extendedKey(71), left = extendedKey(75), right = extendedKey(77), end = extendedKey(79),
              insertKey = extendedKey(82), deleteKey = extendedKey(83), ctrlLeft = extendedKey(115),
              ctrlRight = extendedKey(116), ctrlEnd = extendedKey(117);
const std::string full(longestEntryLine, 'x');

constexpr KeyEffect bell = KeyEffect::bell;

// Moving and erasing keys are mostly tried with insert mode on, to show that they switch it off,
// while Backspace and Delete keep it. A bell does not mean an unchanged line: Tab at position 250
// wants 8 - 250 % 8 = 6 blanks, types five and is refused the sixth at 255. With "abcdefghij" and
// position 2, Tab writes six blanks over c to h and stops at 8. A literal such as "\x1a" "b" is
// split because b would otherwise be read as a further hex digit.
const EditCase cases[] = {
    // Typing.
    {"overwrite", "abc", 1, false, "X", "aXc", 2, false},
    {"insert", "abc", 1, true, "X", "aXbc", 2, true},
    {"append", "ab", 2, false, "c", "abc", 3, false},
    {"code page 437 character", "", 0, false, "\x82", "\x82", 1, false},
    {"Ctrl+A types itself", "ab", 2, false, "\x01", "ab\x01", 3, false},
    {"Ctrl+Z types itself", "ab", 1, true, "\x1a", "a\x1a" "b", 2, true},
    // Enter and the break leave the line alone.
    {"Enter", "abc", 1, true, "\r", "abc", 1, true, KeyEffect::enter},
    {"Ctrl+C", "abc", 1, false, "\x03", "abc", 1, false, KeyEffect::breakKey},
    // Deleting.
    {"Backspace", "abc", 2, true, "\b", "ac", 1, true},
    {"Backspace at the start", "abc", 0, false, "\b", "bc", 0, false},
    {"Backspace on an empty line", "", 0, false, "\b", "", 0, false},
    {"Delete", "abc", 1, true, deleteKey, "ac", 1, true},
    {"Delete at the end", "abc", 3, false, deleteKey, "abc", 3, false},
    {"Ctrl+End", "abcd", 1, true, ctrlEnd, "a", 1, false},
    {"Ctrl+E", "abcd", 0, false, "\x05", "", 0, false},
    {"Escape", "abc", 2, true, "\x1b", "", 0, false},
    {"Ctrl+U", "abc", 2, false, "\x15", "", 0, false},
    // Moving.
    {"Left", "abc", 2, true, left, "abc", 1, false},
    {"Left at the start", "abc", 0, true, left, "abc", 0, false},
    {"Ctrl+]", "abc", 2, false, "\x1d", "abc", 1, false},
    {"Right", "abc", 1, true, right, "abc", 2, false},
    {"Right at the end appends a blank", "abc", 3, false, right, "abc ", 4, false},
    {"Ctrl+\\", "abc", 1, false, "\x1c", "abc", 2, false},
    {"Home", "abc", 2, true, home, "abc", 0, false},
    {"Ctrl+K", "abc", 2, false, "\x0b", "abc", 0, false},
    {"End", "abc", 0, true, end, "abc", 3, false},
    {"Ctrl+N", "abc", 0, false, "\x0e", "abc", 3, false},
    // Words are runs of letters and digits.
    {"Ctrl+Left from the end", "ab cd", 5, true, ctrlLeft, "ab cd", 3, false},
    {"Ctrl+Left inside a word", "ab cd", 4, false, ctrlLeft, "ab cd", 3, false},
    {"Ctrl+Left at a word start", "ab cd", 3, false, ctrlLeft, "ab cd", 0, false},
    {"Ctrl+Left over punctuation", "a1, -cd", 5, false, ctrlLeft, "a1, -cd", 0, false},
    {"Ctrl+Left with no word before", "  ab", 2, false, ctrlLeft, "  ab", 0, false},
    {"Ctrl+B", "ab cd", 5, false, "\x02", "ab cd", 3, false},
    {"Ctrl+Right", "ab cd", 0, true, ctrlRight, "ab cd", 3, false},
    {"Ctrl+Right inside a word", "ab cd", 1, false, ctrlRight, "ab cd", 3, false},
    {"Ctrl+Right in the last word", "ab cd", 3, false, ctrlRight, "ab cd", 5, false},
    {"Ctrl+Right over punctuation", "a-b", 0, false, ctrlRight, "a-b", 2, false},
    {"Ctrl+F", "ab cd", 0, false, "\x06", "ab cd", 3, false},
    // Insert mode.
    {"Insert on", "abc", 1, false, insertKey, "abc", 1, true},
    {"Insert off", "abc", 1, true, insertKey, "abc", 1, false},
    {"Ctrl+R", "abc", 1, false, "\x12", "abc", 1, true},
    // Tab types blanks to the next multiple of 8.
    {"Tab on an empty line", "", 0, false, "\t", "        ", 8, false},
    {"Tab after 3", "abc", 3, false, "\t", "abc     ", 8, false},
    {"Tab at a multiple of 8", "abcdefgh", 8, false, "\t", "abcdefgh        ", 16, false},
    {"Tab overwrites", "abcdefghij", 2, false, "\t", "ab      ij", 8, false},
    {"Tab inserts", "ab", 0, true, "\t", "        ab", 8, true},
    // Keys that do nothing.
    {"Ctrl+J", "abc", 1, true, "\n", "abc", 1, false},
    {"F1", "abc", 1, true, extendedKey(59), "abc", 1, true},
    {"F10", "abc", 1, false, extendedKey(68), "abc", 1, false},
    {"F11", "abc", 1, true, extendedKey(133), "abc", 1, true},
    {"F12", "abc", 1, true, extendedKey(134), "abc", 1, true},
    // Keys that mean nothing ring the bell.
    {"Up", "abc", 1, true, extendedKey(72), "abc", 1, true, bell},
    {"Down", "abc", 1, true, extendedKey(80), "abc", 1, true, bell},
    {"Page Up", "abc", 1, false, extendedKey(73), "abc", 1, false, bell},
    {"Page Down", "abc", 1, false, extendedKey(81), "abc", 1, false, bell},
    {"Ctrl+Home", "abc", 1, false, extendedKey(119), "abc", 1, false, bell},
    {"Alt+A", "abc", 1, false, extendedKey(30), "abc", 1, false, bell},
    {"Shift+F1", "abc", 1, true, extendedKey(84), "abc", 1, true, bell},
    {"Ctrl+F1", "abc", 1, true, extendedKey(94), "abc", 1, true, bell},
    {"Alt+F10", "abc", 1, true, extendedKey(113), "abc", 1, true, bell},
    {"Shift+F11", "abc", 1, true, extendedKey(135), "abc", 1, true, bell},
    {"a character code page 437 lacks", "abc", 1, true, keyOutsideCp437(), "abc", 1, true, bell},
    {"Ctrl+2", "abc", 1, false, extendedKey(3), "abc", 1, false, bell},
    {"Ctrl+G", "abc", 1, false, "\x07", "abc", 1, false, bell},
    {"Ctrl+L", "abc", 1, false, "\x0c", "abc", 1, false, bell},
    {"Ctrl+T", "abc", 1, false, "\x14", "abc", 1, false, bell},
    {"Ctrl+^", "abc", 1, false, "\x1e", "abc", 1, false, bell},
    {"Ctrl+_", "abc", 1, false, "\x1f", "abc", 1, false, bell},
    // The 255-character limit.
    {"full line refuses a character", full, 255, false, "y", full, 255, false, bell},
    {"full line still overwrites", full, 0, false, "y", "y" + full.substr(1), 1, false},
    {"full line refuses an insert", full, 0, true, "y", full, 0, true, bell},
    {"full line refuses Right at the end", full, 255, false, right, full, 255, false, bell},
    {"Tab stops at the limit", std::string(250, 'x'), 250, false, "\t", std::string(250, 'x') + "     ", 255,
     false, bell},
};

TEST(EditLine, EveryKeyOfTheEditor) {
  for (const EditCase& c : cases) {
    // Names the row in a failure message; the checks below are EXPECTs, so one bad row does not
    // hide the others.
    SCOPED_TRACE(c.what);
    // editLine changes the line in place, so each row is tried on a copy.
    EntryLine line{c.text, c.position, c.insert};
    EXPECT_EQ(editLine(line, c.key), c.effect);
    EXPECT_EQ(line.text, c.textAfter);
    EXPECT_EQ(line.position, c.positionAfter);
    EXPECT_EQ(line.insertMode, c.insertAfter);
  }
}

TEST(EditLine, CtrlLettersThatTypeThemselves) {
  // The same eleven codes that controlCommands sets to Command::type. A code moved to another
  // command there has to leave this list too.
  for (char code : {'\x01', '\x04', '\x0F', '\x10', '\x11', '\x13', '\x16', '\x17', '\x18', '\x19', '\x1A'}) {
    EntryLine line;
    // The code is printed as a number because the character itself would be unreadable in a
    // failure message.
    EXPECT_EQ(editLine(line, KeyText(1, code)), KeyEffect::edited) << int{code};
    EXPECT_EQ(line.text, KeyText(1, code)) << int{code};
  }
}

}  // namespace
