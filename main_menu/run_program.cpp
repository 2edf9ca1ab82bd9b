#include "main_menu/run_program.h"

#include <exception>

#include "files/recovery.h"
#include "main_menu/main_menu.h"
#include "main_menu/run_state.h"
#include "shell/fatal_error.h"

void runProgram(const InstalledServices& services) {
  resetRun(services, keepUnsavedCharacter);
  std::set_terminate(reportUnexpectedEnd);
  keepMemoryForTheReport();
  mainMenu();
}
