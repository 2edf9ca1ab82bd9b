/*
 * Drives inputLine with key presses queued in advance on the headless platform and checks the
 * value, the screen and how the run ended. Keys must be queued before the run starts, since
 * nothing can add any while inputLine is reading. Each wait for a key leaves a picture in
 * headless.waits, so within one entry waits[n] shows the screen after n keys and waits[0] the bare
 * prompt. Tests that stop in the middle of an entry let the keys run out and look at the last
 * picture; those that finish look at console.screen.
 */
#include "shell/line_entry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shell/console.h"
#include "testing/expected_screens.h"
#include "testing/screen_testing.h"

namespace {

const KeyText home = extendedKey(71), up = extendedKey(72), left = extendedKey(75), right = extendedKey(77),
              insertKey = extendedKey(82), deleteKey = extendedKey(83), ctrlEnd = extendedKey(117);

// Key presses from pieces: an extended key is one press, every character
// of any other piece is one press.
std::vector<KeyText> keys(std::initializer_list<KeyText> pieces) {
  std::vector<KeyText> presses;
  for (const KeyText& piece : pieces) {
    // An extended key is two characters starting with code 0 and must stay whole. An ordinary
    // piece such as "13" is also two characters long but starts with '1', so it becomes two
    // presses.
    if (piece.size() == 2 && piece[0] == '\0') {
      presses.push_back(piece);
    } else {
      for (char c : piece) presses.emplace_back(1, c);
    }
  }
  return presses;
}

int rowsReading(const Screen& screen, const std::string& text) {
  int count = 0;
  // The whole trimmed row has to match, so a typed "? Overflow" would not count as the message.
  // Rows that have scrolled away are not seen.
  for (int row = 1; row <= screenRows; ++row) count += rowTrimmed(screen, row) == text ? 1 : 0;
  return count;
}

class LineEntryTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Tests that do not move the cursor rely on the first prompt standing at the start of row 1.
    clearScreen();
  }

  void press(const std::vector<KeyText>& presses) {
    for (const KeyText& key : presses) headless.press(key);
  }

  RunResult read(LineKind kind) {
    // When the run ends inside inputLine the assignment is never reached, and value keeps what it
    // held before.
    return run([&] { value = inputLine(kind); });
  }

  LineValue value;
};

struct EntryCase {
  std::vector<KeyText> keys;
  LineKind kind;
  Number number;
  std::string text;
  int redos;  // "Redo from start" shown this often before the value came
  // A refusal without a message, such as "12,3", counts in redos alone.
  int refusals = 0;  // of which with "Overflow" or "Type mismatch"
};

TEST_F(LineEntryTest, KeySequencesAndTheValuesTheyGive) {
  constexpr LineKind number = LineKind::number, text = LineKind::text;
  // The kind that was not asked for must keep its default, so number rows expect an empty text and
  // text rows a 0. In "12", up, "\b5" the Up key only rings the bell, Backspace leaves "1" and 5
  // makes it 15. In "13", left, "2" the edit position goes from 2 back to 1 and the 2 overwrites
  // the 3. "3.5%" and "1E40" are both refused with a message before 2 is taken, which gives two
  // redos and two refusals.
  const EntryCase cases[] = {
      {keys({"\r"}), number, 0, "", 0},
      {keys({"  12  \r"}), number, 12, "", 0},
      {keys({"1 8\r"}), number, 18, "", 0},
      {keys({"12 13\r"}), number, 1213, "", 0},
      {keys({"+5\r"}), number, 5, "", 0},
      {keys({"5.\r"}), number, 5, "", 0},
      {keys({".5\r"}), number, 0.5f, "", 0},
      {keys({"1e1\r"}), number, 10, "", 0},
      {keys({"12e\r"}), number, 12, "", 0},
      {keys({"&H12\r"}), number, 18, "", 0},
      {keys({"3%\r"}), number, 3, "", 0},
      {keys({"&\r"}), number, 0, "", 0},
      {keys({"12,3\r1\r"}), number, 1, "", 1},
      {keys({"abc\r7\r"}), number, 7, "", 1},
      {keys({"12abc\r\r"}), number, 0, "", 1},
      {keys({"3.5%\r1E40\r2\r"}), number, 2, "", 2, 2},
      {keys({"13", left, "2\r"}), number, 12, "", 0},
      {keys({"12", home, insertKey, "3\r"}), number, 312, "", 0},
      {keys({"12", up, "\b5\r"}), number, 15, "", 0},
      {keys({"999\x1b" "4\r"}), number, 4, "", 0},
      {keys({"1234", home, right, ctrlEnd, "\r"}), number, 1, "", 0},
      {keys({"12", home, deleteKey, "\r"}), number, 2, "", 0},
      {keys({"   BOB  \r"}), text, 0, "BOB", 0},
      {keys({"\"  BOB, JR \"\r"}), text, 0, "  BOB, JR ", 0},
      {keys({"SMITH, JOHN\rSMITH\r"}), text, 0, "SMITH", 1},
      {keys({"\r"}), text, 0, "", 0},
      {keys({"Bob\r"}), text, 0, "Bob", 0},
      {keys({"A\tB\r"}), text, 0, "A       B", 0},
      {keys({"AB", right, right, "C\r"}), text, 0, "AB  C", 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const EntryCase& c = cases[i];
    // The messages of the case before would otherwise be counted again below.
    clearScreen();
    press(c.keys);
    // Without this reset a case could pass on the value left by an earlier one.
    value = {};
    RunResult result = read(c.kind);
    ASSERT_TRUE(result.returned);
    EXPECT_EQ(value.number, c.number);
    EXPECT_EQ(value.text, c.text);
    EXPECT_EQ(rowsReading(console.screen, "Redo from start"), c.redos);
    EXPECT_EQ(rowsReading(console.screen, "Overflow") + rowsReading(console.screen, "Type mismatch"), c.refusals);
    EXPECT_EQ(console.screen.cursorShape, CursorShape::hidden);
  }
}

TEST_F(LineEntryTest, RefusedWordShowsRedoFromStartAndAsksAgain) {
  moveCursor(5, 1);
  headless.type("abc\r");
  RunResult result = read(LineKind::number);
  ASSERT_TRUE(result.keysExhausted);
  const Screen& screen = headless.waits.back();
  EXPECT_EQ(rowTrimmed(screen, 5), "? abc");
  // A refusal ends the line twice: Enter takes the cursor from row 5 to row 6, and the second line
  // end leaves row 6 blank and puts the message on row 7.
  EXPECT_EQ(rowTrimmed(screen, 6), "");
  EXPECT_EQ(rowTrimmed(screen, 7), "Redo from start");
  // rowTrimmed would drop the blank after the question mark.
  EXPECT_EQ(rowText(screen, 8).substr(0, 2), "? ");
  EXPECT_EQ(rowTrimmed(screen, 9), "");
  EXPECT_EQ(screen.cursorRow, 8);
  EXPECT_EQ(screen.cursorColumn, 3);
  EXPECT_EQ(screen.cursorShape, CursorShape::underline);
}

TEST_F(LineEntryTest, OverflowIsNamedBeforeRedoFromStart) {
  moveCursor(5, 1);
  headless.type("1E40\r");
  RunResult result = read(LineKind::number);
  ASSERT_TRUE(result.keysExhausted);
  const Screen& screen = headless.waits.back();
  EXPECT_EQ(rowTrimmed(screen, 5), "? 1E40");
  EXPECT_EQ(rowTrimmed(screen, 6), "");
  EXPECT_EQ(rowTrimmed(screen, 7), "Overflow");
  EXPECT_EQ(rowTrimmed(screen, 8), "Redo from start");
  EXPECT_EQ(rowText(screen, 9).substr(0, 2), "? ");
  EXPECT_EQ(screen.cursorRow, 9);
  EXPECT_EQ(screen.cursorColumn, 3);
}

TEST_F(LineEntryTest, AbcThenTwelveReadsTwelveAfterOneRedo) {
  moveCursor(5, 1);
  headless.type("abc\r12\r");
  RunResult result = read(LineKind::number);
  ASSERT_TRUE(result.returned);
  EXPECT_EQ(value.number, 12);
  const Screen& screen = console.screen;
  EXPECT_EQ(rowTrimmed(screen, 5), "? abc");
  EXPECT_EQ(rowTrimmed(screen, 6), "");
  EXPECT_EQ(rowTrimmed(screen, 7), "Redo from start");
  EXPECT_EQ(rowTrimmed(screen, 8), "? 12");
  EXPECT_EQ(screen.cursorRow, 9);
  EXPECT_EQ(screen.cursorColumn, 1);
  EXPECT_EQ(screen.cursorShape, CursorShape::hidden);
}

TEST_F(LineEntryTest, EchoesInTheCurrentColourWithTheCursorShapeOfTheMode) {
  setColor(14);
  headless.type("ab");
  headless.press(insertKey);
  headless.type("c\r");
  RunResult result = read(LineKind::text);
  ASSERT_TRUE(result.returned);
  // One wait each for a, b, Insert, c and Enter. waits[2] therefore follows "ab", with the cursor
  // in column 5 after "? ab", and waits[3] follows Insert.
  ASSERT_EQ(headless.waits.size(), 5u);
  EXPECT_EQ(headless.waits[0].cursorShape, CursorShape::underline);
  EXPECT_EQ(headless.waits[0].cursorColumn, 3);
  EXPECT_EQ(headless.waits[2].cursorShape, CursorShape::underline);
  EXPECT_EQ(headless.waits[2].cursorColumn, 5);
  EXPECT_EQ(headless.waits[3].cursorShape, CursorShape::block);
  for (int column = 1; column <= 5; ++column) EXPECT_EQ(cellColor(console.screen, 1, column), 14);
  EXPECT_EQ(console.screen.cursorShape, CursorShape::hidden);
}

TEST_F(LineEntryTest, ThePlatformIsToldOfEachEntryAndItsKind) {
  // A refused number asks again: a second entry of the same kind.
  headless.type("abc\r12\r");
  ASSERT_TRUE(read(LineKind::number).returned);
  // inputLine announces the entry inside its loop, so the refused "abc" and the accepted "12" each
  // begin and end one.
  EXPECT_EQ(headless.lineEntries, (std::vector<LineEntryKind>{LineEntryKind::number, LineEntryKind::number}));
  EXPECT_EQ(headless.lineEntriesEnded, 2);
  headless.type("Bob\r");
  ASSERT_TRUE(read(LineKind::text).returned);
  EXPECT_EQ(headless.lineEntries.back(), LineEntryKind::text);
  EXPECT_EQ(headless.lineEntriesEnded, 3);
}

TEST_F(LineEntryTest, BellForKeysThatMeanNothing) {
  headless.type("1");
  headless.press(up);
  headless.press(extendedKey(84));  // Shift+F1
  headless.press(extendedKey(59));  // F1: nothing, and no bell
  headless.type("\x07\r");
  RunResult result = read(LineKind::number);
  ASSERT_TRUE(result.returned);
  EXPECT_EQ(value.number, 1);
  // Up, Shift+F1 and Ctrl+G.
  EXPECT_EQ(headless.bells, 3);
}

TEST_F(LineEntryTest, TheLineHoldsAtMost255Characters) {
  headless.type(std::string(256, 'x'));  // the last one is refused
  headless.press(home);
  headless.type("y");  // overwriting inside a full line is still accepted
  headless.press(insertKey);
  headless.type("z\r");  // inserting is not
  RunResult result = read(LineKind::text);
  ASSERT_TRUE(result.returned);
  EXPECT_EQ(value.text, "y" + std::string(254, 'x'));
  // Once for the 256th x and once for the z.
  EXPECT_EQ(headless.bells, 2);
  // "? " and 255 characters: rows 1 to 3 full, 17 on row 4.
  EXPECT_EQ(rowTrimmed(console.screen, 4), std::string(17, 'x'));
  EXPECT_EQ(console.screen.cursorRow, 2);  // Enter with the cursor on row 1
}

TEST_F(LineEntryTest, ALongLineWrapsAndIsRedrawnAsItShrinks) {
  moveCursor(10, 1);
  std::string typed;
  for (int i = 0; i < 100; ++i) typed += static_cast<char>('A' + i % 26);
  headless.type(typed);
  headless.press(home);
  headless.press(deleteKey);  // everything moves one cell left, across the row end
  headless.press(left);
  RunResult result = read(LineKind::text);
  ASSERT_TRUE(result.keysExhausted);

  // After 100 characters: the prompt and 78 of them fill row 10, and the other 22 end in column 22
  // of row 11.
  const Screen& wrapped = headless.waits[100];
  EXPECT_EQ(rowText(wrapped, 10), "? " + typed.substr(0, 78));
  EXPECT_EQ(rowTrimmed(wrapped, 11), typed.substr(78));
  EXPECT_EQ(wrapped.cursorRow, 11);
  EXPECT_EQ(wrapped.cursorColumn, 23);

  const Screen& shrunk = headless.waits[102];
  EXPECT_EQ(rowText(shrunk, 10), "? " + typed.substr(1, 78));
  EXPECT_EQ(rowTrimmed(shrunk, 11), typed.substr(79));
  // The line is now 99 characters long, but drawEntry still covers the 100 cells drawn last time,
  // which blanks the last one.
  EXPECT_EQ(shrunk.at(11, 22).character, ' ');
  EXPECT_EQ(shrunk.cursorRow, 10);
  EXPECT_EQ(shrunk.cursorColumn, 3);
}

TEST_F(LineEntryTest, ErasingALongLineBlanksTheRowsItUsed) {
  moveCursor(10, 1);
  printText("OLD TEXT TO THE RIGHT STAYS UNTIL TYPED OVER");
  moveCursor(10, 1);
  // The 90 characters cover all of row 10, old text included, and 12 cells of row 11; Escape must
  // blank every one of them.
  headless.type(std::string(90, 'q') + "\x1b");
  RunResult result = read(LineKind::text);
  ASSERT_TRUE(result.keysExhausted);
  const Screen& screen = headless.waits.back();
  EXPECT_EQ(rowTrimmed(screen, 10), "?");
  EXPECT_EQ(rowTrimmed(screen, 11), "");
  EXPECT_EQ(screen.cursorRow, 10);
  EXPECT_EQ(screen.cursorColumn, 3);
}

TEST_F(LineEntryTest, ALineFillingItsRowLeavesTheCursorPastTheEdge) {
  moveCursor(3, 1);
  headless.type(std::string(79, 'w') + "\b\r");
  RunResult result = read(LineKind::text);
  ASSERT_TRUE(result.returned);
  EXPECT_EQ(value.text, std::string(78, 'w'));
  const Screen& full = headless.waits[78];  // 78 typed: row 3 filled to column 80
  EXPECT_EQ(full.cursorRow, 3);
  EXPECT_EQ(full.cursorColumn, 80);
  // The 79th character no longer fits on row 3, so the line goes on in row 4; the Backspace after
  // it brings the cursor back past the edge of row 3.
  const Screen& wrapped = headless.waits[79];
  EXPECT_EQ(rowTrimmed(wrapped, 4), "w");
  EXPECT_EQ(wrapped.cursorRow, 4);
  EXPECT_EQ(wrapped.cursorColumn, 2);
  const Screen& back = headless.waits[80];
  EXPECT_EQ(rowTrimmed(back, 4), "");
  EXPECT_EQ(back.cursorRow, 3);
  EXPECT_EQ(back.cursorColumn, 80);
  // Enter from past the edge moves down one row only.
  EXPECT_EQ(console.screen.cursorRow, 4);
  EXPECT_EQ(console.screen.cursorColumn, 1);
}

TEST_F(LineEntryTest, APromptAtTheRowEndStartsTheLineOnTheNextRow) {
  moveCursor(7, 79);
  headless.type("\r");
  headless.type("5\r");
  RunResult result = run([&] {
    value = inputLine(LineKind::number);
    moveCursor(12, 79);
    value = inputLine(LineKind::number);
  });
  ASSERT_TRUE(result.returned);
  EXPECT_EQ(value.number, 5);
  EXPECT_EQ(headless.waits[0].cursorRow, 7);
  // The prompt takes columns 79 and 80, so the line starts at cell 560, the first of row 8. As
  // nothing is typed yet, the cursor is shown one cell back, at the end of row 7.
  EXPECT_EQ(headless.waits[0].cursorColumn, 80);
  EXPECT_EQ(rowTrimmed(console.screen, 8), "");  // the empty line moved down one row only
  EXPECT_EQ(rowText(console.screen, 12).substr(78), "? ");
  EXPECT_EQ(rowTrimmed(console.screen, 13), "5");
  EXPECT_EQ(console.screen.cursorRow, 14);
}

TEST_F(LineEntryTest, AtTheBottomTheLineScrollsTheScreenUp) {
  printText("TOP ROW");
  moveCursor(2, 1);
  printText("SECOND ROW");
  moveCursor(25, 1);
  printText("ROW 25");
  moveCursor(24, 1);
  headless.type(std::string(80, 'b'));
  headless.type("\b\b\b\r");
  RunResult result = read(LineKind::text);
  ASSERT_TRUE(result.returned);
  EXPECT_EQ(value.text, std::string(77, 'b'));
  // The prompt and 78 characters fill row 24, so the 79th would land on row 25. Rows 1 to 24 move
  // up by one instead, and the entry now starts on row 23.
  const Screen& scrolled = headless.waits[79];  // 79 typed: one past row 24
  EXPECT_EQ(rowTrimmed(scrolled, 1), "SECOND ROW");
  EXPECT_EQ(rowText(scrolled, 23), "? " + std::string(78, 'b'));
  EXPECT_EQ(rowTrimmed(scrolled, 24), "b");
  EXPECT_EQ(rowTrimmed(scrolled, 25), "ROW 25");
  const Screen& shrunk = headless.waits[83];
  // The line fits on one row again, but what scrolled away does not come back.
  EXPECT_EQ(rowTrimmed(shrunk, 23), "? " + std::string(77, 'b'));
  EXPECT_EQ(rowTrimmed(shrunk, 24), "");
  EXPECT_EQ(rowTrimmed(shrunk, 1), "SECOND ROW");
  // Enter on row 23 moves to row 24 without another scroll.
  EXPECT_EQ(rowTrimmed(console.screen, 1), "SECOND ROW");
  EXPECT_EQ(console.screen.cursorRow, 24);
  EXPECT_EQ(rowTrimmed(console.screen, 25), "ROW 25");
}

TEST_F(LineEntryTest, RefusalsAtTheBottomScrollLikeAnyLineEnd) {
  moveCursor(24, 1);
  headless.type("x\r4\r");
  RunResult result = read(LineKind::number);
  ASSERT_TRUE(result.returned);
  EXPECT_EQ(value.number, 4);
  // Four line ends on row 24 scroll four times: Enter after x, the blank row, "Redo from start"
  // and Enter after 4. That carries "? x" from row 24 to row 20.
  EXPECT_EQ(rowTrimmed(console.screen, 20), "? x");
  EXPECT_EQ(rowTrimmed(console.screen, 21), "");
  EXPECT_EQ(rowTrimmed(console.screen, 22), "Redo from start");
  EXPECT_EQ(rowTrimmed(console.screen, 23), "? 4");
  EXPECT_EQ(rowTrimmed(console.screen, 24), "");
  EXPECT_EQ(console.screen.cursorRow, 24);
}

TEST_F(LineEntryTest, CtrlCShowsBreakAfterTheTypedTextAndEnds) {
  headless.endOfInputIsReported = true;  // the key that ends the wait never comes
  moveCursor(4, 1);
  headless.type("1234");
  // Home takes the edit position off the end, yet "*Break*" has to follow the 4 and not overwrite
  // the 1.
  headless.press(home);
  headless.type("\x03" "more keys");
  RunResult result = read(LineKind::number);
  EXPECT_EQ(result.exitStatus, 130);
  EXPECT_TRUE(headless.keys.empty());
  const Screen& screen = headless.waits.back();
  EXPECT_EQ(rowTrimmed(screen, 4), "? 1234*Break*");
  EXPECT_EQ(rowTrimmed(screen, 5), hitAnyKeyLine);
  EXPECT_EQ(rowTrimmed(screen, 6), "");
}

TEST_F(LineEntryTest, BreakAtTheRowEndWrapsLikeText) {
  // With no user at the console there is no wait after the break, so the checks use lastFrame
  // instead of waits.
  headless.inputConsole = false;
  headless.type(std::string(78, 'k') + "\x03");
  RunResult result = read(LineKind::text);
  EXPECT_EQ(result.exitStatus, 130);
  EXPECT_EQ(rowText(headless.lastFrame, 1), "? " + std::string(78, 'k'));
  EXPECT_EQ(rowTrimmed(headless.lastFrame, 2), "*Break*");
}

TEST_F(LineEntryTest, UsedUpInputEndsTheRunWithInputPastEndOfFile) {
  headless.endOfInputIsReported = true;
  headless.inputConsole = false;
  moveCursor(6, 1);
  headless.type("12");
  // The typed text must still stand whole above the report when the edit position is not at its
  // end.
  headless.press(home);
  RunResult result = read(LineKind::number);
  EXPECT_EQ(result.exitStatus, 1);
  const Screen& screen = headless.lastFrame;
  EXPECT_EQ(rowTrimmed(screen, 6), "? 12");
  EXPECT_EQ(rowTrimmed(screen, 7), reportText("Input past end of file", "1000:0020"));
  EXPECT_EQ(rowTrimmed(screen, 8), "");
}

TEST_F(LineEntryTest, UsedUpInputWithRedirectedOutputWritesTheReportThere) {
  headless.endOfInputIsReported = true;
  headless.inputConsole = false;
  headless.outputConsole = false;
  // This line is refused, so the input runs out at the second prompt. The whole of the redirected
  // output is compared, so anything written there besides the expected report fails the test.
  headless.type("abc\r");
  RunResult result = read(LineKind::number);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(headless.standardOutput, redirectedReport("Input past end of file", "1000:0020"));
}

}  // namespace
