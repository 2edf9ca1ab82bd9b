// QUARTOK in a web page. The page has mounted the browser's storage as the
// current directory before this starts, so the file code runs unchanged.
#include "files/recovery.h"
#include "main_menu/run_state.h"
#include "posix/posix_file_system.h"
#include "main_menu/main_menu.h"
#include "web/browser_platform.h"
#include "web/browser_print_spooler.h"

int main() {
  static std::unique_ptr<Platform> browser = makeBrowserPlatform();
  resetRun({browser.get(), &browserPrintSpooler(), &posixFileSystem()}, keepUnsavedCharacter);
  mainMenu();
}
