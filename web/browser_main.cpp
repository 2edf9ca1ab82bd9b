// QUARTOK in a web page. The page has mounted the browser's storage as the
// current directory before this starts, so the file code runs unchanged.
// Its build cannot catch exceptions (a throw ends the program and the page
// says so), so the run has no report of an unexpected end to prepare.
#include "main_menu/run_program.h"
#include "posix/posix_file_system.h"
#include "web/browser_platform.h"
#include "web/browser_print_spooler.h"

int main() {
  static std::unique_ptr<Platform> browser = makeBrowserPlatform();
  runProgram({browser.get(), &browserPrintSpooler(), &posixFileSystem()});
}
