// Helpers for driving screens through the headless console.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "testing/headless_platform.h"
#include "platform/screen.h"

// The 80 characters of a row, and the same without trailing blanks.
std::string rowText(const Screen& screen, int row);
std::string rowTrimmed(const Screen& screen, int row);
// The colour number (0 to 31, blink as +16) of a cell.
int cellColor(const Screen& screen, int row, int column);

// How a scripted run of a screen ended.
struct RunResult {
  bool returned = false;     // the screen procedure came back
  bool keysExhausted = false;
  int exitStatus = -1;       // the program ended with this status
};

// Every test starts from the state of a fresh run, with a fresh headless
// platform installed, and leaves nothing registered behind it.
class ScreenTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The state of a fresh run (resetRun), with a fresh headless platform
  // with no keys installed and any character file a case left open closed.
  // Tables of cases call it before each case.
  void reset();

  // Runs a screen procedure with the keys typed so far.
  RunResult run(const std::function<void()>& screen);

  // Runs a command and gives the report line it ended with, without the
  // CR LF around it ("" when the command came back). Wants the console's
  // output off (headless.outputConsole = false), so that the report goes
  // to standard output as bytes.
  std::string reportOf(const std::function<void()>& command);

  HeadlessPlatform headless;
};
