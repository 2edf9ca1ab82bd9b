// QUARTOK in a Windows console.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "main_menu/run_program.h"
#include "shell/fatal_error.h"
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
  runProgram({console.get(), &windowsPrintSpooler(), &win32FileSystem()}, prepareTheReportOfUnexpectedEnds);
}
