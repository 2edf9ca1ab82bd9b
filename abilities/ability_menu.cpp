#include "abilities/ability_menu.h"

#include "abilities/own_scores_menu.h"
#include "abilities/roll_abilities.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "shell/random_generator.h"

void abilityMenu() {
  reseedFromClock();
  clearScreen();
  // "ATRIBUTES" is the program's own spelling and stays.
  printLine("1) INPUT YOUR OWN ATRIBUTES");
  printLine("2) RANDOM GENERATE ATRIBUTES");
  // There is no way back from here: every other key is ignored.
  for (;;) {
    int choice = readMenuKey();
    if (choice == 1) return ownScoresMenu();
    if (choice == 2) return rollAbilities();
  }
}
