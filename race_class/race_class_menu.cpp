#include "race_class/race_class_menu.h"

#include "race_class/class_menu.h"
#include "race_class/race_menu.h"
#include "shell/console.h"
#include "shell/keys.h"

void raceClassMenu() {
  for (;;) {
    clearScreen();
    printLine("RACE, CLASS MENU");
    printLine("");
    printLine("1) RACE");
    printLine("2) CLASS");
    printLine("3) RETURN TO MAIN MENU");
    moveCursor(7, 1);
    printLine("WHICH:");
    int choice = readMenuKey();
    // Every key but 1 and 2 leads back to the main menu, not only 3.
    if (choice == 1) {
      raceMenu();
    } else if (choice == 2) {
      classMenu();
    } else {
      return;
    }
  }
}
