#include "equipment/equipment_selection.h"

#include "equipment/equipment_choices.h"
#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/keys.h"

namespace {

// Draws the title and the lines of `choices`, then waits until a key picks
// one of them, redrawing the screen after every other key.
template <typename Choices>
const typename Choices::value_type& chooseFrom(std::string_view title, const Choices& choices) {
  for (;;) {
    clearScreen();
    printLine(title);
    printLine("");
    for (const auto& choice : choices) printLine(choice.menuLine);
    int key = readMenuKey();
    for (const auto& choice : choices) {
      if (key == choice.key) return choice;
    }
  }
}

}  // namespace

void weaponMenu() {
  const WeaponChoice& weapon = chooseFrom("WEAPONS SELECTION", weaponChoices);
  record.weaponName = weapon.weaponName;
}

void armorMenu() {
  const ArmorChoice& armor = chooseFrom("ARMOR SELECTION", armorChoices);
  record.armorName = armor.armorName;
  record.armorClass = armor.armorClass;
}
