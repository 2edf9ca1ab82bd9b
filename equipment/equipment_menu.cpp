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
    int choice = readMenuKey();
    if (choice == 1) weaponMenu();
    if (choice == 2) armorMenu();
    if (choice == 3) return;
  }
}
