/*
 * Drives the main menu and the quit screen with queued keys on the headless platform, then
 * compares the screens recorded at each wait for a key. A run that is not ended by quitting stops
 * when the queue is empty, so the last recorded wait shows where the keys led.
 */
#include "main_menu/main_menu.h"

#include <gtest/gtest.h>

#include "shell/console.h"
#include "shell/keys.h"
#include "sheet/printer.h"
#include "testing/printer_testing.h"
#include "testing/screen_expectations.h"
#include "testing/screen_testing.h"

namespace {

class MainMenuTest : public ScreenTest {};

void expectMainMenu(const Screen& screen) {
  EXPECT_TRUE(screenShows(screen, mainMenuRows));
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(cellColor(screen, 3, column), 15);
  EXPECT_EQ(screen.cursorRow, 12);
  // The six characters of "WHICH:" start in column 1, which leaves the cursor in column 7.
  EXPECT_EQ(screen.cursorColumn, 7);
  EXPECT_EQ(screen.cursorShape, CursorShape::hidden);
}

TEST_F(MainMenuTest, DrawsInBrightWhiteAndWaitsAfterWhich) {
  setColor(31);  // whatever the last screen left set
  RunResult result = run(mainMenu);
  EXPECT_TRUE(result.keysExhausted);
  ASSERT_EQ(headless.waits.size(), 1u);
  expectMainMenu(headless.waits[0]);
}

TEST_F(MainMenuTest, KeysThatChooseNothingLeaveTheScreenUnchanged) {
  headless.type("09a&- \r\x1b");
  headless.press(extendedKey(59));  // F1
  headless.press(extendedKey(73));  // Page Up
  headless.press(extendedKey(72));  // Up
  RunResult result = run(mainMenu);
  EXPECT_TRUE(result.keysExhausted);
  // Eight typed characters and three extended keys make eleven waits; the twelfth finds no key
  // left and ends the run.
  ASSERT_EQ(headless.waits.size(), 12u);
  for (const Screen& screen : headless.waits) EXPECT_EQ(screen, headless.waits[0]);
  expectMainMenu(headless.waits.back());
}

TEST_F(MainMenuTest, EachEntryComesBackToAFreshMenu) {
  // Printing the sheet needs only the Enter of its closing prompt.
  RecordingPrintSpooler spooler;
  setPrintSpooler(&spooler);
  // The 6 chooses printing and the Enter answers its prompt; the keys then run out at the redrawn
  // menu.
  headless.type("6\r");
  (void)run(mainMenu);
  // Closed while the spooler is still installed, and before its jobs are counted.
  closePrinter();
  setPrintSpooler(nullptr);
  ASSERT_EQ(spooler.jobs.size(), 1u);
  expectMainMenu(headless.waits.back());
}

TEST_F(MainMenuTest, QuitShowsTheBlinkingFarewellAndEndsWithStatusZero) {
  headless.type("8");
  headless.press(extendedKey(59));  // any key, an extended one included
  RunResult result = run(mainMenu);
  EXPECT_EQ(result.exitStatus, 0);
  ASSERT_EQ(headless.waits.size(), 2u);
  const Screen& farewell = headless.waits[1];
  // Text positions count from 0 and screen columns from 1: after 31 blanks the title starts at
  // position 31, column 32.
  EXPECT_EQ(rowText(farewell, 1).substr(31, 18), "PROGRAM TERMINATED");
  EXPECT_EQ(rowText(farewell, 1).substr(0, 31), std::string(31, ' '));
  EXPECT_EQ(cellColor(farewell, 1, 32), 30);
  EXPECT_EQ(cellColor(farewell, 1, 49), 30);
  EXPECT_EQ(rowText(farewell, 20).substr(33, 13), "PRESS ANY KEY");
  EXPECT_EQ(cellColor(farewell, 20, 34), 24);
  EXPECT_EQ(farewell.cursorRow, 20);
  // Thirteen characters printed from column 34 end in column 46, so the cursor stands in 47.
  EXPECT_EQ(farewell.cursorColumn, 47);
  for (int row = 2; row <= 25; ++row) {
    if (row != 20) {
      EXPECT_EQ(rowTrimmed(farewell, row), "");
    }
  }
  // The program leaves a blank screen in colour 7 with the cursor home.
  const Screen& last = headless.lastFrame;
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowTrimmed(last, row), "");
  EXPECT_EQ(cellColor(last, 1, 1), 7);
  EXPECT_EQ(last.cursorRow, 1);
  EXPECT_EQ(last.cursorColumn, 1);
}

TEST_F(MainMenuTest, ReadMenuKeyGivesDigitsAndZeroForEverythingElse) {
  struct KeyCase {
    KeyText key;
    int value;
  };
  const KeyCase cases[] = {{"7", 7}, {"0", 0}, {"9", 9}, {"A", 0}, {"&", 0}, {"%", 0}, {"-", 0},
                           {" ", 0}, {"\r", 0}, {"\x1b", 0}, {extendedKey(59), 0}, {extendedKey(73), 0},
                           {extendedKey(75), 0}, {extendedKey(3), 0}};
  for (const KeyCase& c : cases) {
    headless.press(c.key);
    readMenuKey();
    // An extended key is told apart in a failure by its last byte, the scan code, since its first
    // is 0.
    EXPECT_EQ(menuChoice, c.value) << static_cast<int>(c.key.back());
  }
}

TEST_F(MainMenuTest, KeyPressedDuringAPauseIsReadByTheNextWait) {
  headless.type("5");
  // The key is already queued when the pause starts, so this fails if pausing swallows it.
  pause(2000);
  readMenuKey();
  EXPECT_EQ(menuChoice, 5);
  ASSERT_EQ(headless.pauses.size(), 1u);
  EXPECT_EQ(headless.pauses[0].steps, 2000);
}

}  // namespace
