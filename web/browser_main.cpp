// QUARTOK in a web page. Its files live in the page's store (the browser's
// storage), which the page has begun to read before this starts; the
// program reads no key, and so reaches no file, before that is done. Its
// build cannot catch exceptions (a throw ends the program and the page says
// so), so the run has no report of an unexpected end to prepare.
#include "main_menu/run_program.h"
#include "web/browser_file_system.h"
#include "web/browser_platform.h"
#include "web/browser_print_spooler.h"

int main() {
  static std::unique_ptr<Platform> browser = makeBrowserPlatform();
  runProgram({browser.get(), &browserPrintSpooler(), &browserFileSystem()});
}
