#include "abilities/own_scores_menu.h"

#include "abilities/ability_scores.h"
#include "abilities/enter_score.h"
#include "shell/console.h"
#include "shell/keys.h"

namespace {

constexpr int returnKey = 7;

}  // namespace

void ownScoresMenu() {
  for (;;) {
    clearScreen();
    printLine("");
    for (const ScoreEntry& entry : scoreEntries) printLine(entry.menuLine);
    printLine("7) RETURN TO MAIN MENU");
    moveCursor(10, 1);
    // "CHOSE:" is the program's own spelling and stays.
    printLine("CHOSE:");
    int choice = readMenuKey();
    if (choice == returnKey) return;
    // Keys that choose nothing redraw the menu.
    for (const ScoreEntry& entry : scoreEntries) {
      if (choice == entry.key) enterScore(entry);
    }
  }
}
