/*
 * Checks how the screen model reacts to printing, colour changes, clearing and line ends. The
 * tests drive the shared console through its public operations, then read cells, cursor and the
 * past-the-edge flag straight from the model. Most of the expected positions follow from the fit
 * check made before an item is written and from the wrap that is delayed after column 80.
 */
#include "shell/console.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/screen_testing.h"

namespace {

class ConsoleTest : public ScreenTest {};

TEST_F(ConsoleTest, ClearScreenBlanksEveryRowInTheCurrentColour) {
  printText("OLD");
  moveCursor(25, 1);
  printText("STATUS");
  // Set before the clear, because blank cells take the colour current at that moment: 30 is
  // foreground 14 with blink, or 0x8E.
  setColor(30);
  clearScreen();
  for (int row = 1; row <= screenRows; ++row) {
    for (int column = 1; column <= screenColumns; ++column) {
      ASSERT_EQ(console.screen.at(row, column), (Cell{' ', 0x8E})) << row << "," << column;
    }
  }
  EXPECT_EQ(console.screen.cursorRow, 1);
  EXPECT_EQ(console.screen.cursorColumn, 1);
}

TEST_F(ConsoleTest, SetColorKeepsTheBackgroundAndSetsBlinkFromSixteen) {
  setColor(31);
  EXPECT_EQ(console.color, 0x8F);
  setColor(7);
  EXPECT_EQ(console.color, 0x07);
  console.color = 0x17;  // a background nothing in the program sets
  // 24 is foreground 8 plus blink, 0x88; the kept background bits 0x10 make it 0x98.
  setColor(24);
  EXPECT_EQ(console.color, 0x98);
}

struct FitCase {
  int column;
  int rowAfter;
  int columnAfter;
  bool pastRightEdge;
};

TEST_F(ConsoleTest, NumberFitCheckAtTheRightEdge) {
  // " 15 " needs four columns: at 78 it moves to the next row, at 77 it
  // fills the row and leaves the cursor past the right edge.
  const FitCase cases[] = {{77, 5, 80, true}, {78, 6, 5, false}, {1, 5, 5, false}};
  for (const FitCase& c : cases) {
    // Also drops the past-the-edge flag that the case before may have left set.
    clearScreen();
    moveCursor(5, c.column);
    printNumber(15);
    EXPECT_EQ(console.screen.cursorRow, c.rowAfter) << c.column;
    EXPECT_EQ(console.screen.cursorColumn, c.columnAfter) << c.column;
    EXPECT_EQ(console.pastRightEdge, c.pastRightEdge) << c.column;
  }
  // A line end after the full row moves down one row only.
  clearScreen();
  moveCursor(5, 77);
  printNumber(15);
  // The pending wrap and the line end share one move, so the cursor goes from row 5 to row 6, not
  // 7.
  endLine();
  EXPECT_EQ(console.screen.cursorRow, 6);
  EXPECT_EQ(console.screen.cursorColumn, 1);
  EXPECT_EQ(rowText(console.screen, 5).substr(76), " 15 ");
}

TEST_F(ConsoleTest, LongTextWrapsAndAnEmptyTextNeverEndsALine) {
  moveCursor(3, 1);
  // No row could hold 100 characters, so the text starts where it stands, fills row 3 and puts the
  // other 20 on row 4.
  printText(std::string(100, 'X'));
  EXPECT_EQ(rowText(console.screen, 3), std::string(80, 'X'));
  EXPECT_EQ(rowTrimmed(console.screen, 4), std::string(20, 'X'));
  EXPECT_EQ(console.screen.cursorColumn, 21);
  moveCursor(7, 80);
  printText("A");
  printText("");
  EXPECT_TRUE(console.pastRightEdge);
  EXPECT_EQ(console.screen.cursorRow, 7);
  // A text too long for the rest of a row starts on the next one.
  moveCursor(9, 75);
  // From column 75 only 6 cells are left for 12 characters, so the whole text moves down instead
  // of splitting.
  printText("TWELVE CHARS");
  EXPECT_EQ(rowTrimmed(console.screen, 10), "TWELVE CHARS");
}

TEST_F(ConsoleTest, LineEndOnRow24ScrollsRowsOneTo24Only) {
  for (int row = 1; row <= 24; ++row) {
    moveCursor(row, 1);
    printText("ROW" + std::to_string(row));
  }
  moveCursor(25, 1);
  printText("BOTTOM");
  setColor(31);
  // The column does not matter to the scroll; the line end on row 24 moves the rows up and returns
  // to column 1.
  moveCursor(24, 10);
  endLine();
  EXPECT_EQ(rowTrimmed(console.screen, 1), "ROW2");
  EXPECT_EQ(rowTrimmed(console.screen, 23), "ROW24");
  EXPECT_EQ(rowTrimmed(console.screen, 24), "");
  EXPECT_EQ(cellColor(console.screen, 24, 1), 31);
  EXPECT_EQ(rowTrimmed(console.screen, 25), "BOTTOM");
  EXPECT_EQ(console.screen.cursorRow, 24);
  EXPECT_EQ(console.screen.cursorColumn, 1);
}

TEST_F(ConsoleTest, PrintBlanksWritesCountModuloEighty) {
  // Both counts leave 31 after division by 80, so the cursor ends in column 32.
  for (int count : {31, 111}) {
    clearScreen();
    printBlanks(count);
    EXPECT_EQ(console.screen.cursorColumn, 32) << count;
  }
  clearScreen();
  printBlanks(-5);
  EXPECT_EQ(console.screen.cursorColumn, 1);
}

TEST_F(ConsoleTest, ItemsFollowEachOtherDirectly) {
  // A positive number prints a blank on both sides and a negative one its sign and a trailing
  // blank, so no other separator appears.
  printNumber(15);
  printNumber(-3);
  printText("RACE");
  EXPECT_EQ(rowTrimmed(console.screen, 1), " 15 -3 RACE");
}

}  // namespace
