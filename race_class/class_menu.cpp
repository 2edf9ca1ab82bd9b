#include "race_class/class_menu.h"

#include "race_class/class_choices.h"
#include "shell/console.h"
#include "shell/keys.h"

namespace {

constexpr int returnKey = 9;
constexpr int warningPause = 2500;

// Prints the warning where the cursor stands, over the menu line there.
void printWarning(const ClassChoice& choice) {
  if (choice.warningFollowsRace) printText(record.race);
  printText(choice.warning);
  endLine();
}

}  // namespace

void classMenu() {
  clearScreen();
  printLine("CLASSES");
  printLine("");
  for (const ClassChoice& choice : classChoices) printLine(choice.menuLine);
  printLine("9) RETURN TO RACE/CLASS MENU");
  printLine("");
  printLine("WHICH:");
  for (;;) {
    // The key is awaited on the return line, after its "9) "; keys that
    // choose nothing leave the screen as it is.
    moveCursor(11, 7);
    int key = readMenuKey();
    if (key == returnKey) return;
    for (const ClassChoice& choice : classChoices) {
      if (key != choice.key) continue;
      // Stored first: the restriction advises and never refuses.
      record.characterClass = choice.characterClass;
      if (!acceptsRace(choice, record.race)) {
        printWarning(choice);
        pause(warningPause);
      }
      return;
    }
  }
}
