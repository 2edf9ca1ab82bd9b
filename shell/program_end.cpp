#include "shell/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "shell/console.h"

ClosingSteps closingSteps;

namespace {

void runClosingSteps() {
  for (std::size_t i = 0; i < closingSteps.count; ++i) closingSteps.steps[i]();
}

}  // namespace

void addClosingStep(ClosingStep step) {
  for (std::size_t i = 0; i < closingSteps.count; ++i) {
    if (closingSteps.steps[i] == step) return;
  }
  if (closingSteps.count == closingSteps.steps.size()) {
    // A program error: a closing step that is never run would leave a file
    // or a print job half done.
    std::fputs("quartok: too many closing steps\n", stderr);
    std::abort();
  }
  closingSteps.steps[closingSteps.count++] = step;
}

void setFailureStep(ClosingStep step) { closingSteps.failureStep = step; }

void endRun(int status, void (*lastScreen)()) {
  runClosingSteps();
  if (status != 0 && closingSteps.failureStep != nullptr) closingSteps.failureStep();
  if (lastScreen != nullptr) lastScreen();
  presentScreen();
  platform().exitProgram(status);
  std::abort();  // exitProgram does not come back
}

void endProgram() { endRun(0); }
