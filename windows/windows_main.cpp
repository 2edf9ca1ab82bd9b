// QUARTOK in a Windows console.
#include <exception>

#include "files/recovery.h"
#include "shell/fatal_error.h"
#include "main_menu/main_menu.h"
#include "shell/program_end.h"
#include "windows/console_platform.h"
#include "windows/win32_file_system.h"
#include "windows/windows_print_spooler.h"

int main() {
  std::set_terminate(reportUnexpectedEnd);
  std::unique_ptr<Platform> console = startConsolePlatform();
  setPlatform(console.get());
  setPrintSpooler(&windowsPrintSpooler());
  setFileSystem(&win32FileSystem());
  setFailureStep(keepUnsavedCharacter);
  mainMenu();
}
