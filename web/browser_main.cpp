// QUARTOK in a web page. The page has mounted the browser's storage as the
// current directory before this starts, so the file code runs unchanged.
#include "files/recovery.h"
#include "posix/posix_file_system.h"
#include "main_menu/main_menu.h"
#include "shell/program_end.h"
#include "web/browser_platform.h"
#include "web/browser_print_spooler.h"

int main() {
  static std::unique_ptr<Platform> browser = makeBrowserPlatform();
  setPlatform(browser.get());
  setPrintSpooler(&browserPrintSpooler());
  setFileSystem(&posixFileSystem());
  setFailureStep(keepUnsavedCharacter);
  mainMenu();
}
