// The real program building a character in a real terminal (tmux) and with
// scripted standard input: abilities, race and class, level, equipment.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/run_process.h"
#include "e2e/tmux_terminal.h"

namespace {

using Rows = std::vector<std::string>;

const Rows mainMenuRows = {"MAIN MENU",           "",
                           "1) ABILITY SCORE",    "2) RACE, CLASS",
                           "3) LEVEL, HIT POINTS", "4) WEAPONS & ARMOR",
                           "5) DISPLAY CHARACTER", "6) PRINT CHARACTER",
                           "7) LOAD/SAVE CHARACTER", "8) QUIT",
                           "",                    "WHICH:"};
const Rows raceClassRows = {"RACE, CLASS MENU", "", "1) RACE", "2) CLASS", "3) RETURN TO MAIN MENU", "", "WHICH:"};
const Rows raceRows = {"RACES",    "", "1) HUMAN",    "2) DWARF",     "3) ELF",
                       "4) GNOME", "5) HALF-ELF", "6) HALFLINGS", "7) RETURN TO RACE/CLASS MENU", "",
                       "WHICH:"};
const Rows classRows = {"CLASSES",      "",           "1) FIGHTER",    "2) PALADIN",
                        "3) RANGER",    "4) CLERIC",  "5) DRUID",      "6) MAGIC-USER",
                        "7) ILLUSIONIST", "8) THIEF", "9) RETURN TO RACE/CLASS MENU", "",
                        "WHICH:"};
const Rows equipmentRows = {"1) WEAPONS", "2) ARMOR", "3) RETURN TO MAIN MENU"};
const Rows weaponRows = {"WEAPONS SELECTION", "", "1) MACE", "2) BATTLE AXE", "3) WAR HAMMER", "4) DAGGER",
                         "5) SHORT SWORD", "6) LONGSWORD", "7) BROADSWORD", "8) BASTARD SWORD",
                         "9) TWO-HANDED SWORD"};
const Rows armorRows = {"ARMOR SELECTION", "", "1) LEATHER", "2) CHAIN MAIL", "3) RING MAIL",
                        "4) PARTIAL PLATE MAIL", "5) FULL PLATE MAIL"};

// The screen shows exactly these rows, and nothing below them.
auto shows(const Rows& rows) {
  return [rows](const TerminalScreen& screen) {
    for (int row = 1; row <= screen.rows; ++row) {
      std::string expected = row <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row - 1)] : "";
      if (screen.rowText(row) != expected) return false;
    }
    return true;
  };
}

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
  ASSERT_TRUE(terminal.waitUntil(shows(mainMenuRows))) << terminal.screen().text();

  // Abilities: roll, look at the set, accept.
  STEP("1", shows({"1) INPUT YOUR OWN ATRIBUTES", "2) RANDOM GENERATE ATRIBUTES"}));
  STEP("2", showsRolledSet);
  TerminalScreen rolled = terminal.screen();
  EXPECT_EQ(rolled.cursorRow, 9);
  EXPECT_EQ(rolled.cursorColumn, 1);
  EXPECT_FALSE(rolled.cursorVisible);
  STEP("A", shows(mainMenuRows));

  // Race and class: half-elf, ranger (no warning).
  STEP("2", shows(raceClassRows));
  STEP("1", shows(raceRows));
  STEP("5", shows(raceClassRows));
  STEP("2", shows(classRows));
  STEP("3", shows(raceClassRows));
  STEP("3", shows(mainMenuRows));

  // Level 3.
  STEP("3", shows({"INPUT LEVEL", "?"}));
  TerminalScreen entry = terminal.screen();
  EXPECT_TRUE(entry.cursorVisible) << "the cursor shows while a line is typed";
  EXPECT_EQ(entry.cursorRow, 2);
  EXPECT_EQ(entry.cursorColumn, 3);
  STEP("3", shows({"INPUT LEVEL", "? 3"}));
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitUntil(shows(mainMenuRows))) << terminal.screen().text();

  // Equipment: longsword, chain mail.
  STEP("4", shows(equipmentRows));
  STEP("1", shows(weaponRows));
  STEP("6", shows(equipmentRows));
  STEP("2", shows(armorRows));
  STEP("2", shows(equipmentRows));
  STEP("3", shows(mainMenuRows));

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
  ASSERT_TRUE(terminal.waitUntil(shows(mainMenuRows))) << terminal.screen().text();
  expectBlack("main menu");
  STEP("4", shows(equipmentRows));
  expectBlack("equipment menu");
  STEP("1", shows(weaponRows));
  expectBlack("weapon menu");
  STEP("6", shows(equipmentRows));
  expectBlack("equipment menu again");
  STEP("3", shows(mainMenuRows));
  expectBlack("main menu again");
}

TEST(CharacterBuildingInTerminal, RaceWarningStandsOverTheReturnLineAndTypeAheadIsKept) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(shows(mainMenuRows)));
  STEP("2", shows(raceClassRows));
  STEP("1", shows(raceRows));
  STEP("2", shows(raceClassRows));  // dwarf
  STEP("2", shows(classRows));
  // The ranger: the warning is printed from row 11, column 7, in the
  // colour of the moment (bright white), and stays for its pause.
  Rows warned = classRows;
  warned[10] = "9) RETDWARFS CANOT BE RANGERS";
  TerminalScreen shown;
  STEP("3", keeping(shown, shows(warned)));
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
  ASSERT_TRUE(terminal.waitUntil(shows(mainMenuRows))) << terminal.screen().text();
  terminal.sendText("8x");
  EXPECT_EQ(terminal.waitForExit(), 0);
}

TEST(CharacterBuildingInTerminal, TooHighScoreWarningBlinksInBrightWhite) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(shows(mainMenuRows)));
  STEP("1", shows({"1) INPUT YOUR OWN ATRIBUTES", "2) RANDOM GENERATE ATRIBUTES"}));
  STEP("1", [](const TerminalScreen& screen) { return screen.rowText(10) == "CHOSE:"; });
  STEP("1", shows({"INPUT STRENGTH", "?"}));
  terminal.sendText("19");
  terminal.sendKey("Enter");
  const std::string warning = "ABILITY SCORES CANNOT BE THAT HIGH!!";
  TerminalScreen shown;
  ASSERT_TRUE(terminal.waitUntil(keeping(shown, shows({"INPUT STRENGTH", "? 19", warning})))) << terminal.screen().text();
  for (std::size_t i = 0; i < warning.size(); ++i) {
    int column = 1 + static_cast<int>(i);
    if (warning[i] == ' ') continue;
    EXPECT_EQ(shown.pcColorAt(3, column), 15) << column;
    EXPECT_TRUE(shown.blinksAt(3, column)) << column;
  }
  EXPECT_FALSE(shown.blinksAt(1, 1));
  // After the pause: the same entry screen, not blinking.
  ASSERT_TRUE(terminal.waitUntil(shows({"INPUT STRENGTH", "?"}))) << terminal.screen().text();
  EXPECT_FALSE(terminal.screen().blinksAt(1, 1));
  EXPECT_EQ(terminal.screen().pcColorAt(1, 1), 15);
  terminal.sendText("18");
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitForText("ENTER EXEPTIONAL STRENGTH(0 IF NONE)"));
  terminal.sendText("75");
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitUntil([](const TerminalScreen& screen) { return screen.rowText(10) == "CHOSE:"; }));
  STEP("7", shows(mainMenuRows));
}

TEST(CharacterBuildingInTerminal, AHugeLevelComesBackToTheMainMenu) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(shows(mainMenuRows)));
  terminal.sendText("2213");  // fighter
  STEP("3", shows({"INPUT LEVEL", "?"}));
  terminal.sendText("1E30");
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitUntil(shows(mainMenuRows))) << terminal.screen().text();
}

TEST(CharacterBuildingInTerminal, NoClassMessageShowsUnderTheEntryLine) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(shows(mainMenuRows)));
  STEP("3", shows({"INPUT LEVEL", "?"}));
  terminal.sendText("2");
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitUntil(shows({"INPUT LEVEL", "? 2", "YOU MUST HAVE A RACE AND CLASS BEFORE SELECTING A LEVEL"})))
      << terminal.screen().text();
  ASSERT_TRUE(terminal.waitUntil(shows(mainMenuRows))) << terminal.screen().text();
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
