#include "equipment/equipment_menu.h"

#include "equipment/equipment_selection.h"
#include "shell/console.h"
#include "shell/keys.h"

void equipmentMenu() {
  for (;;) {
    // No title and no prompt; every key that chooses nothing redraws.
    clearScreen();
    printLine("1) WEAPONS");
    printLine("2) ARMOR");
    printLine("3) RETURN TO MAIN MENU");
    readMenuKey();
    // The selection screens read their own key into menuChoice: a choice
    // made with key 3 (war hammer, ring mail) must not read as "return".
    if (menuChoice == 1) {
      weaponMenu();
    } else if (menuChoice == 2) {
      armorMenu();
    } else if (menuChoice == 3) {
      return;
    }
  }
}
