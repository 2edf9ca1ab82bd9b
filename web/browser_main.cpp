// QUARTOK in a web page. Its files live in the page's store (the browser's
// storage), which the page has begun to read before this starts; the
// program reads no key, and so reaches no file, before that is done.
#include "files/recovery.h"
#include "main_menu/main_menu.h"
#include "main_menu/run_state.h"
#include "web/browser_file_system.h"
#include "web/browser_platform.h"
#include "web/browser_print_spooler.h"

int main() {
  static std::unique_ptr<Platform> browser = makeBrowserPlatform();
  resetRun({browser.get(), &browserPrintSpooler(), &browserFileSystem()}, keepUnsavedCharacter);
  mainMenu();
}
