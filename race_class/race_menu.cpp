#include "race_class/race_menu.h"

#include "race_class/race_choices.h"
#include "shell/console.h"
#include "shell/keys.h"

namespace {

constexpr int returnKey = 7;

}  // namespace

void raceMenu() {
  clearScreen();
  printLine("RACES");
  printLine("");
  for (const RaceChoice& choice : raceChoices) printLine(choice.menuLine);
  printLine("7) RETURN TO RACE/CLASS MENU");
  printLine("");
  printLine("WHICH:");
  for (;;) {
    // The key is awaited on the return line, after its "7) ", not after
    // "WHICH:"; keys that choose nothing leave the screen as it is.
    moveCursor(9, 7);
    int key = readMenuKey();
    if (key == returnKey) return;
    for (const RaceChoice& choice : raceChoices) {
      if (key == choice.key) {
        record.race = choice.race;
        return;
      }
    }
  }
}
