#include "race_class/class_menu.h"

#include "race_class/choice_menu.h"
#include "race_class/class_choices.h"
#include "shell/character_record.h"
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
  const ClassChoice* choice = chooseFromMenu("CLASSES", classChoices, "9) RETURN TO RACE/CLASS MENU", returnKey);
  if (choice == nullptr) return;
  // Stored first: the restriction advises and never refuses.
  record.characterClass = choice->characterClass;
  if (!acceptsRace(*choice, record.race)) {
    printWarning(*choice);
    pause(warningPause);
  }
}
