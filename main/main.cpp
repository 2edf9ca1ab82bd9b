// QUARTOK: a menu-driven character generator for a fantasy role-playing game.
#include <exception>

#include "files/recovery.h"
#include "terminal/cups_print_spooler.h"
#include "posix/posix_file_system.h"
#include "terminal/terminal_platform.h"
#include "shell/fatal_error.h"
#include "main_menu/main_menu.h"
#include "shell/program_end.h"

int main() {
  std::set_terminate(reportUnexpectedEnd);
  std::unique_ptr<Platform> terminal = startTerminalPlatform();
  setPlatform(terminal.get());
  setPrintSpooler(&cupsPrintSpooler());
  setFileSystem(&posixFileSystem());
  setFailureStep(keepUnsavedCharacter);
  mainMenu();
}
