// QUARTOK: a menu-driven character generator for a fantasy role-playing game.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "main_menu/run_program.h"
#include "posix/posix_file_system.h"
#include "shell/fatal_error.h"
#include "terminal/cups_print_spooler.h"
#include "terminal/terminal_platform.h"

namespace {

// Until the terminal's platform is in place nothing of the terminal is
// changed and there is no report to show: what fails that early (memory
// that ran out) ends with a plain message.
[[noreturn]] void endBeforeTheTerminal() {
  std::fputs("quartok: not enough memory to start\n", stderr);
  std::_Exit(1);
}

}  // namespace

int main() {
  std::set_terminate(endBeforeTheTerminal);
  std::unique_ptr<Platform> terminal = startTerminalPlatform();
  runProgram({terminal.get(), &cupsPrintSpooler(), &posixFileSystem()}, prepareTheReportOfUnexpectedEnds);
}
