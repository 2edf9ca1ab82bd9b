// The real program building a character in a real terminal (tmux) and with
// scripted standard input: abilities, race and class, level, equipment.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/tmux_terminal.h"
#include "testing/expected_screens.h"
#include "testing/run_process.h"

namespace {

// A rolled score line: the label, then the score as a whole number from
// 3 to 18 (and "/" with an exceptional strength of 1 to 100 after an 18).
bool isRolledLine(const std::string& line, const std::string& label) {
  if (line.rfind(label + " ", 0) != 0) return false;
  std::string rest = line.substr(label.size() + 1);
  std::size_t end = 0;
  int score = std::stoi(rest, &end);
  if (score < 3 || score > 18) return false;
  rest = rest.substr(end);
  if (rest.empty()) return true;
  if (score != 18 || rest.rfind(" / ", 0) != 0) return false;
  int extra = std::stoi(rest.substr(3));
  return extra >= 1 && extra <= 100;
}

bool showsRolledSet(const TerminalScreen& screen) {
  const char* const labels[] = {"STRENGTH:", "INTELLIGENCE:", "WISDOM:", "DEXTERITY:", "CONSTITUTION:", "CHARISMA:"};
  for (int row = 1; row <= 6; ++row) {
    if (!isRolledLine(screen.rowText(row), labels[row - 1])) return false;
  }
  return screen.rowText(7).empty() && screen.rowText(8) == "ENTER 'A' OR 'a' TO ACCEPT, ANY OTHER KEY TO REROLL";
}

// A condition that also keeps the screen that met it, for screens that
// show only for a pause.
auto keeping(TerminalScreen& kept, const std::function<bool(const TerminalScreen&)>& condition) {
  return [&kept, condition](const TerminalScreen& screen) {
    if (!condition(screen)) return false;
    kept = screen;
    return true;
  };
}

// Sends `keys` and waits for the screen they lead to.
#define STEP(keys, screenCondition)                                                   \
  do {                                                                                \
    terminal.sendText(keys);                                                          \
    ASSERT_TRUE(terminal.waitUntil(screenCondition)) << "after \"" << (keys) << "\"\n" \
                                                     << terminal.screen().text();     \
  } while (false)

TEST(CharacterBuildingInTerminal, TheTypicalRun) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(showing(mainMenuRows))) << terminal.screen().text();

  // Abilities: roll, look at the set, accept.
  STEP("1", showing(abilityChoiceRows));
  STEP("2", showsRolledSet);
  TerminalScreen rolled = terminal.screen();
  EXPECT_EQ(rolled.cursorRow, 9);
  EXPECT_EQ(rolled.cursorColumn, 1);
  EXPECT_FALSE(rolled.cursorVisible);
  STEP("A", showing(mainMenuRows));

  // Race and class: half-elf, ranger (no warning).
  STEP("2", showing(raceClassRows));
  STEP("1", showing(raceRows));
  STEP("5", showing(raceClassRows));
  STEP("2", showing(classRows));
  STEP("3", showing(raceClassRows));
  STEP("3", showing(mainMenuRows));

  // Level 3.
  STEP("3", showing({"INPUT LEVEL", "?"}));
  TerminalScreen entry = terminal.screen();
  EXPECT_TRUE(entry.cursorVisible) << "the cursor shows while a line is typed";
  EXPECT_EQ(entry.cursorRow, 2);
  EXPECT_EQ(entry.cursorColumn, 3);
  STEP("3", showing({"INPUT LEVEL", "? 3"}));
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitUntil(showing(mainMenuRows))) << terminal.screen().text();

  // Equipment: longsword, chain mail.
  STEP("4", showing(equipmentRows));
  STEP("1", showing(weaponRows));
  STEP("6", showing(equipmentRows));
  STEP("2", showing(armorRows));
  STEP("2", showing(equipmentRows));
  STEP("3", showing(mainMenuRows));

  terminal.sendText("8");
  ASSERT_TRUE(terminal.waitForText("PRESS ANY KEY"));
  terminal.sendText("x");
  EXPECT_EQ(terminal.waitForExit(), 0);
}

// On a terminal whose entry says it erases in a colour of its own (vt100),
// the blanks are written: every cell keeps the model's black background
// from screen to screen. (Cells that tmux erased but no character was
// written to are not reported by capture-pane, so the erasing kind is
// proven against the renderer's fake terminal.)
TEST(CharacterBuildingInTerminal, EveryCellStaysBlackWhereBlanksAreWritten) {
  TmuxOptions options;
  options.environment = {"TERM=vt100"};
  TmuxTerminal terminal(options);
  auto expectBlack = [&terminal](const char* what) {
    const TerminalScreen screen = terminal.screen();
    int notBlack = 0;
    for (int row = 1; row <= screen.rows; ++row) {
      for (int column = 1; column <= screen.columns; ++column) notBlack += screen.at(row, column).background != 0;
    }
    EXPECT_EQ(notBlack, 0) << what << "\n" << screen.text();
  };
  ASSERT_TRUE(terminal.waitUntil(showing(mainMenuRows))) << terminal.screen().text();
  expectBlack("main menu");
  STEP("4", showing(equipmentRows));
  expectBlack("equipment menu");
  STEP("1", showing(weaponRows));
  expectBlack("weapon menu");
  STEP("6", showing(equipmentRows));
  expectBlack("equipment menu again");
  STEP("3", showing(mainMenuRows));
  expectBlack("main menu again");
}

TEST(CharacterBuildingInTerminal, RaceWarningStandsOverTheReturnLineAndTypeAheadIsKept) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(showing(mainMenuRows)));
  STEP("2", showing(raceClassRows));
  STEP("1", showing(raceRows));
  STEP("2", showing(raceClassRows));  // dwarf
  STEP("2", showing(classRows));
  // The ranger: the warning is printed from row 11, column 7, in the
  // colour of the moment (bright white), and stays for its pause.
  ScreenRows warned = classRows;
  warned[10] = "9) RETDWARFS CANOT BE RANGERS";
  TerminalScreen shown;
  STEP("3", keeping(shown, showing(warned)));
  // Typed while the warning shows: read by the race-and-class menu after it.
  terminal.sendText("3");
  const std::string warning = "DWARFS CANOT BE RANGERS";
  for (std::size_t i = 0; i < warning.size(); ++i) {
    int column = 7 + static_cast<int>(i);
    EXPECT_EQ(shown.at(11, column).character, static_cast<char32_t>(warning[i])) << column;
    if (warning[i] == ' ') continue;
    EXPECT_EQ(shown.pcColorAt(11, column), 15) << column;
    EXPECT_FALSE(shown.blinksAt(11, column)) << column;
  }
  EXPECT_EQ(shown.pcColorAt(11, 1), 15);
  EXPECT_FALSE(shown.cursorVisible);
  ASSERT_TRUE(terminal.waitUntil(showing(mainMenuRows))) << terminal.screen().text();
  terminal.sendText("8x");
  EXPECT_EQ(terminal.waitForExit(), 0);
}

TEST(CharacterBuildingInTerminal, TooHighScoreWarningBlinksInBrightWhite) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(showing(mainMenuRows)));
  STEP("1", showing(abilityChoiceRows));
  STEP("1", [](const TerminalScreen& screen) { return screen.rowText(10) == "CHOSE:"; });
  STEP("1", showing({"INPUT STRENGTH", "?"}));
  terminal.sendText("19");
  terminal.sendKey("Enter");
  const std::string warning = "ABILITY SCORES CANNOT BE THAT HIGH!!";
  TerminalScreen shown;
  ASSERT_TRUE(terminal.waitUntil(keeping(shown, showing({"INPUT STRENGTH", "? 19", warning})))) << terminal.screen().text();
  for (std::size_t i = 0; i < warning.size(); ++i) {
    int column = 1 + static_cast<int>(i);
    if (warning[i] == ' ') continue;
    EXPECT_EQ(shown.pcColorAt(3, column), 15) << column;
    EXPECT_TRUE(shown.blinksAt(3, column)) << column;
  }
  EXPECT_FALSE(shown.blinksAt(1, 1));
  // After the pause: the same entry screen, not blinking.
  ASSERT_TRUE(terminal.waitUntil(showing({"INPUT STRENGTH", "?"}))) << terminal.screen().text();
  EXPECT_FALSE(terminal.screen().blinksAt(1, 1));
  EXPECT_EQ(terminal.screen().pcColorAt(1, 1), 15);
  terminal.sendText("18");
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitForText("ENTER EXEPTIONAL STRENGTH(0 IF NONE)"));
  terminal.sendText("75");
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitUntil([](const TerminalScreen& screen) { return screen.rowText(10) == "CHOSE:"; }));
  STEP("7", showing(mainMenuRows));
}

TEST(CharacterBuildingInTerminal, AHugeLevelComesBackToTheMainMenu) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(showing(mainMenuRows)));
  terminal.sendText("2213");  // fighter
  STEP("3", showing({"INPUT LEVEL", "?"}));
  terminal.sendText("1E30");
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitUntil(showing(mainMenuRows))) << terminal.screen().text();
}

TEST(CharacterBuildingInTerminal, NoClassMessageShowsUnderTheEntryLine) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(showing(mainMenuRows)));
  STEP("3", showing({"INPUT LEVEL", "?"}));
  terminal.sendText("2");
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitUntil(showing({"INPUT LEVEL", "? 2", "YOU MUST HAVE A RACE AND CLASS BEFORE SELECTING A LEVEL"})))
      << terminal.screen().text();
  ASSERT_TRUE(terminal.waitUntil(showing(mainMenuRows))) << terminal.screen().text();
}

TEST(CharacterBuildingScripted, TheTypicalRunAndAHugeLevelWithKeysOnStandardInput) {
  const std::string keys =
      "12A"        // roll and accept
      "215233"     // half-elf ranger
      "33\r"       // level 3
      "416223"     // longsword, chain mail
      "2213"       // fighter
      "31E30\r"    // a level that would never finish one die at a time
      "11119\r18\r75\r7"  // strength 19 refused, then 18 / 75
      "8x";
  ProcessRun run = runWithoutTerminal(keys);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(run.standardError, "");
}

}  // namespace
