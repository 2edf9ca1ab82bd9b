// quartok.exe under wine in a real terminal (tmux), held against the
// terminal edition: the same screens, the same files, the same reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testing/expected_screens.h"
#include "testing/test_files.h"
#include "windows/wine_session.h"

namespace {

constexpr std::chrono::milliseconds wineStart{60000};

using ScreenCondition = std::function<bool(const TerminalScreen&)>;

ScreenCondition containing(std::string text) {
  return [text](const TerminalScreen& screen) { return screen.text().find(text) != std::string::npos; };
}

// One step of the typical run: the keys, the screen they lead to in the
// terminal edition, and a text that shows only on that screen.
struct RunStep {
  std::string keys;
  ScreenCondition screen;
  std::string marker;
};

const std::vector<RunStep>& typicalRun() {
  static const std::vector<RunStep> steps = {
      {"", showing(mainMenuRows), "7) LOAD/SAVE CHARACTER"},
      {"1", showing(abilityChoiceRows), "2) RANDOM GENERATE ATRIBUTES"},
      {"2", containing("ENTER 'A' OR 'a' TO ACCEPT"), "ENTER 'A' OR 'a' TO ACCEPT"},
      {"A", showing(mainMenuRows), "7) LOAD/SAVE CHARACTER"},
      {"2", showing(raceClassRows), "RACE, CLASS MENU"},
      {"1", showing(raceRows), "6) HALFLINGS"},
      {"5", showing(raceClassRows), "RACE, CLASS MENU"},
      {"2", showing(classRows), "7) ILLUSIONIST"},
      {"3", showing(raceClassRows), "RACE, CLASS MENU"},
      {"3", showing(mainMenuRows), "7) LOAD/SAVE CHARACTER"},
      {"3", showing({"INPUT LEVEL", "?"}), "INPUT LEVEL"},
      {"3", showing({"INPUT LEVEL", "? 3"}), "? 3"},
      {"\r", showing(mainMenuRows), "7) LOAD/SAVE CHARACTER"},
      {"4", showing(equipmentRows), "1) WEAPONS"},
      {"1", showing(weaponRows), "WEAPONS SELECTION"},
      {"6", showing(equipmentRows), "1) WEAPONS"},
      {"2", showing(armorRows), "ARMOR SELECTION"},
      {"2", showing(equipmentRows), "1) WEAPONS"},
      {"3", showing(mainMenuRows), "7) LOAD/SAVE CHARACTER"},
      {"5", containing("INPUT NAME"), "INPUT NAME"},
      {"Aragorn of the North\r", containing("PRESS RETURN TO CONTINUE"), "PRESS RETURN TO CONTINUE"},
      {"\r", showing(mainMenuRows), "7) LOAD/SAVE CHARACTER"},
      {"7", containing(loadSaveRows[0]), "1) SAVE CHARACTER"},
      {"1", showing(mainMenuRows), "7) LOAD/SAVE CHARACTER"},
      {"8", containing("PRESS ANY KEY"), "PROGRAM TERMINATED"},
  };
  return steps;
}

// The two editions side by side, given the same keys.
class BothEditions : public testing::Test {
 protected:
  TmuxTerminal terminal{terminalEdition()};
  TmuxTerminal windows{windowsEdition()};

  // Sends a step's keys to both and waits until the terminal edition shows
  // its screen and quartok.exe shows the step's text (or, `sameScreens`,
  // exactly the terminal edition's screen).
  void step(const RunStep& step, bool sameScreens) {
    if (!step.keys.empty()) {
      terminal.sendText(step.keys);
      windows.sendText(step.keys);
    }
    const std::chrono::milliseconds timeout = step.keys.empty() ? wineStart : TmuxTerminal::defaultTimeout;
    ASSERT_TRUE(terminal.waitUntil(step.screen, timeout)) << "after \"" << step.keys << "\"\n" << terminal.screen().text();
    const TerminalScreen expected = terminal.screen();
    const ScreenCondition reached = [&](const TerminalScreen& screen) {
      return sameScreens ? sameScreen(screen, expected) : screen.text().find(step.marker) != std::string::npos;
    };
    ASSERT_TRUE(windows.waitUntil(reached, timeout))
        << "after \"" << step.keys << "\": the terminal edition shows\n"
        << expected.text() << "quartok.exe shows\n"
        << windows.screen().text() << screenDifference(expected, windows.screen());
  }

  void playTheTypicalRun(bool sameScreens) {
    for (const RunStep& each : typicalRun()) {
      step(each, sameScreens);
      if (testing::Test::HasFatalFailure()) return;
    }
    terminal.sendText("x");
    windows.sendText("x");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_EQ(windows.waitForExit(), 0);
    EXPECT_EQ(directoryEntries(windows.directory()), std::set<std::string>{"ARAGORN .PLR"});
    EXPECT_EQ(readBytes(windows.directory() + "/ARAGORN .PLR"), readBytes(terminal.directory() + "/ARAGORN .PLR"));
  }
};

TEST_F(BothEditions, TheTypicalRunReachesTheSameScreensAndSavesTheSameFile) { playTheTypicalRun(false); }

// Cell for cell. Wine 8's console loses track of its own screen after some
// cursor placements and shows a line broken in two where the program wrote
// it whole (the terminal edition's bytes of the same run, replayed by a
// 30-line Windows program, show the same fault), so this runs only when
// asked for (--gtest_also_run_disabled_tests), e.g. on a later wine.
TEST_F(BothEditions, DISABLED_TheTypicalRunShowsTheSameScreensCellForCell) { playTheTypicalRun(true); }

TEST(WindowsEdition, LoadsAFileTheTerminalEditionSaved) {
  TemporaryDirectory directory;
  writeBytes(directory.path() + "/TAVIN.PLR", tavinFile());
  TmuxTerminal windows(windowsEdition(directory.path()));
  ASSERT_TRUE(windows.waitForText("WHICH:", wineStart)) << windows.screen().text();
  windows.sendText("72");
  ASSERT_TRUE(windows.waitForText("INPUT NAME OF PREVIOUS CHARACTER"));
  windows.sendText("Tavin\r");
  ASSERT_TRUE(windows.waitForText("MAIN MENU"));
  windows.sendText("5");
  ASSERT_TRUE(windows.waitForText("PRESS RETURN TO CONTINUE")) << windows.screen().text();
  const TerminalScreen screen = windows.screen();
  for (std::size_t i = 0; i < tavinSheetRows.size(); ++i) {
    EXPECT_EQ(screen.rowText(static_cast<int>(i) + 1), tavinSheetRows[i]) << "row " << i + 1;
  }
  windows.sendText("\r8x");
  EXPECT_EQ(windows.waitForExit(), 0);
  EXPECT_EQ(readBytes(directory.path() + "/TAVIN.PLR"), tavinFile());
}

}  // namespace
