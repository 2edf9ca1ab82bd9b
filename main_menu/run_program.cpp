/*
 * The run is reset before the hook and the menu, so both find the services installed.
 */
#include "main_menu/run_program.h"

#include "files/recovery.h"
#include "main_menu/main_menu.h"
#include "main_menu/run_state.h"

void runProgram(const InstalledServices& services, void (*prepareUnexpectedEnds)()) {
  resetRun(services, keepUnsavedCharacter);
  if (prepareUnexpectedEnds != nullptr) prepareUnexpectedEnds();
  mainMenu();
}
