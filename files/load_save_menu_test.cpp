/*
 * Runs the menu with scripted keys on a headless screen and files held in memory. The screen
 * recorded at each wait for a key shows what the player saw at that moment, while runs with
 * redirected output are judged by their report and exit status.
 */
#include "files/load_save_menu.h"

#include <gtest/gtest.h>

#include "shell/console.h"
#include "testing/memory_file_system.h"
#include "testing/screen_expectations.h"
#include "testing/screen_testing.h"

namespace {

class LoadSaveMenuTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    setFileSystem(&files);
  }
  MemoryFileSystem files;
};

TEST_F(LoadSaveMenuTest, KeysOutsideOneToThreeAreIgnoredAndThreeReturns) {
  setColor(15);
  headless.type("0a94\r ");
  headless.press(extendedKey(59));
  headless.type("3");
  RunResult result = run(loadSaveMenu);
  EXPECT_TRUE(result.returned);
  // Six typed characters, one extended key and the final 3 make eight waits, so every ignored key
  // led to exactly one more.
  ASSERT_EQ(headless.waits.size(), 8u);
  for (const Screen& screen : headless.waits) {
    EXPECT_EQ(screen, headless.waits[0]);
    EXPECT_TRUE(screenShows(screen, loadSaveRows));
    EXPECT_EQ(screen.cursorRow, 5);
    EXPECT_EQ(screen.cursorColumn, 7);
  }
  EXPECT_EQ(cellColor(headless.waits[0], 1, 1), 15);
}

TEST_F(LoadSaveMenuTest, LoadAsksUnderTheMenuInBlinkingCyan) {
  setColor(15);
  // There is no Enter, so the keys run out inside the name entry and the last wait shows the
  // half-typed name.
  headless.type("2TAV");
  RunResult result = run(loadSaveMenu);
  EXPECT_TRUE(result.keysExhausted);
  const Screen& screen = headless.waits.back();
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(rowTrimmed(screen, row), loadSaveRows[static_cast<std::size_t>(row - 1)]);
  // 22 blanks, 32 characters of text and 26 blanks fill the 80 columns, which puts the question at
  // column 23.
  EXPECT_EQ(rowText(screen, 12), std::string(22, ' ') + "INPUT NAME OF PREVIOUS CHARACTER" + std::string(26, ' '));
  EXPECT_EQ(cellColor(screen, 12, 23), 19);
  EXPECT_EQ(rowTrimmed(screen, 13), "? TAV");
  EXPECT_EQ(cellColor(screen, 13, 1), 19);
  EXPECT_EQ(cellColor(screen, 13, 4), 19);
  EXPECT_EQ(cellColor(screen, 1, 1), 15);
}

TEST_F(LoadSaveMenuTest, BadNamesEndTheRunBeforeAnyFileIsTouched) {
  struct BadCase {
    const char* keys;
    std::string report;
  };
  // An empty name, a point in the first eight characters, another drive.
  const BadCase cases[] = {
      {"1", redirectedReport("Bad file name", "7000:0010")},
      {"2\r", redirectedReport("Bad file name", "7000:0020")},
      {"2J.R. SMITH\r", redirectedReport("Bad file name", "7000:0020")},
      {"2A:X\r", redirectedReport("Device unavailable", "7000:0020")},
  };
  headless.outputConsole = false;
  for (const BadCase& c : cases) {
    // The output is shared by all rows, so the previous report must go first.
    headless.standardOutput.clear();
    headless.type(c.keys);
    RunResult result = run(loadSaveMenu);
    // The same message carries a different address for a save and a load, which tells the two call
    // sites apart.
    EXPECT_EQ(result.exitStatus, 1) << c.keys;
    EXPECT_EQ(headless.standardOutput, c.report) << c.keys;
  }
}

}  // namespace
