#include "shell/keys.h"

#include <cstdlib>

#include "shell/call_sites.h"
#include "shell/console.h"
#include "shell/fatal_error.h"
#include "shell/program_end.h"

Number menuChoice = 0;

void presentScreen() { platform().present(console.screen); }

KeyText pollKey() {
  presentScreen();
  return platform().pollKey();
}

std::optional<KeyText> waitKeyOrEndOfInput() {
  presentScreen();
  return platform().waitKey();
}

KeyText waitKey() {
  std::optional<KeyText> key = waitKeyOrEndOfInput();
  if (!key) reportFatalError(FatalError::inputPastEndOfFile, callSites::keyWait);
  return *key;
}

int menuValue(const KeyText& key) {
  if (!key.empty() && key[0] >= '0' && key[0] <= '9') return key[0] - '0';
  return 0;
}

void readMenuKey() { menuChoice = static_cast<Number>(menuValue(waitKey())); }

void pause(int count) {
  presentScreen();
  platform().pause(count);
}

void endProgram() {
  runClosingSteps();
  presentScreen();
  platform().exitProgram(0);
  std::abort();  // exitProgram does not come back
}
