/*
 * Passes key requests to the platform and decides what used-up input means: waitKeyOrEndOfInput
 * hands the missing key to its caller, while waitKey, and readMenuKey through it, end the run.
 */
#include "shell/keys.h"

#include "platform/platform.h"
#include "shell/call_sites.h"
#include "shell/console.h"
#include "shell/fatal_error.h"

Number menuChoice = 0;

namespace {

// Digits give 0 to 9, every other key 0.
int menuValue(const KeyText& key) {
  // The empty test must come first because key[0] is read next; "7" gives 7.
  if (!key.empty() && key[0] >= '0' && key[0] <= '9') return key[0] - '0';
  return 0;
}

}  // namespace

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


int readMenuKey() {
  int value = menuValue(waitKey());
  menuChoice = static_cast<Number>(value);
  return value;
}

void pause(int count) {
  presentScreen();
  platform().pause(count);
}
