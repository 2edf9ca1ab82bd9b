// QUARTOK in a Windows console.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "files/recovery.h"
#include "main_menu/main_menu.h"
#include "main_menu/run_state.h"
#include "shell/fatal_error.h"
#include "shell/program_end.h"
#include "windows/console_platform.h"
#include "windows/win32_file_system.h"
#include "windows/windows_print_spooler.h"

namespace {

// Until the console's platform is in place nothing of the console is
// changed and there is no report to show.
[[noreturn]] void endBeforeTheConsole() {
  std::fputs("quartok: not enough memory to start\n", stderr);
  std::_Exit(1);
}

}  // namespace

int main() {
  std::set_terminate(endBeforeTheConsole);
  std::unique_ptr<Platform> console = startConsolePlatform();
  resetRun({.platform = console.get()});
  std::set_terminate(reportUnexpectedEnd);
  keepMemoryForTheReport();
  setPrintSpooler(&windowsPrintSpooler());
  setFileSystem(&win32FileSystem());
  setFailureStep(keepUnsavedCharacter);
  mainMenu();
}
