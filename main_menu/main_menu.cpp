/*
 * Draws a numbered menu, turns the digit pressed into an index into a table of screen functions
 * and calls the one chosen. When that screen returns, the outer loop draws the whole menu again.
 * Key 8 goes to quitScreen, which does not return.
 */
#include "main_menu/main_menu.h"

#include <array>
#include <string_view>

#include "abilities/ability_menu.h"
#include "equipment/equipment_menu.h"
#include "files/load_save_menu.h"
#include "level/level_screen.h"
#include "race_class/race_class_menu.h"
#include "sheet/character_sheet_screen.h"
#include "sheet/printed_sheet.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "shell/program_end.h"

namespace {

struct MainMenuEntry {
  std::string_view line;
  void (*screen)();
};

// Keys 1 to 7 in order; 8 quits.
constexpr std::array<MainMenuEntry, 7> entries = {{
    {"1) ABILITY SCORE", abilityMenu},
    {"2) RACE, CLASS", raceClassMenu},
    {"3) LEVEL, HIT POINTS", levelScreen},
    {"4) WEAPONS & ARMOR", equipmentMenu},
    {"5) DISPLAY CHARACTER", showCharacterSheet},
    {"6) PRINT CHARACTER", printCharacterSheet},
    {"7) LOAD/SAVE CHARACTER", loadSaveMenu},
}};

constexpr int quitKey = 8;

void waitAnyKey() {
  moveCursor(20, 34);
  setColor(24);
  printText("PRESS ANY KEY");
  (void)waitKey();
}

}  // namespace

void mainMenu() {
  for (;;) {
    // Set on every pass, because the screen just left may have changed the colour.
    setColor(15);
    clearScreen();
    printLine("MAIN MENU");
    printLine("");
    for (const MainMenuEntry& entry : entries) printLine(entry.line);
    printLine("8) QUIT");
    int choice = 0;
    for (;;) {
      // Keys that choose nothing print the prompt again over itself.
      moveCursor(12, 1);
      printText("WHICH:");
      choice = readMenuKey();
      if (choice == quitKey) quitScreen();
      if (choice >= 1 && choice <= static_cast<int>(entries.size())) break;
    }
    // The range test above keeps 0 and 9 out of the index; key 3 runs entries[2], levelScreen.
    entries[static_cast<std::size_t>(choice) - 1].screen();
  }
}

void quitScreen() {
  clearScreen();
  setColor(30);
  printBlanks(31);
  printLine("PROGRAM TERMINATED");
  waitAnyKey();
  // Comes before the clearing, so that the blank screen left behind has colour 7.
  setColor(7);
  clearScreen();
  endProgram();
}
