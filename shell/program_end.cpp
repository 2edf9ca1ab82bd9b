#include "shell/program_end.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "shell/console.h"

namespace {
// One step per thing that can be open: the character file and the printer,
// with room to spare.
std::array<ClosingStep, 4> steps{};
std::size_t stepCount = 0;
ClosingStep failureStep = nullptr;

void runClosingSteps() {
  for (std::size_t i = 0; i < stepCount; ++i) steps[i]();
}

}  // namespace

void addClosingStep(ClosingStep step) {
  for (std::size_t i = 0; i < stepCount; ++i) {
    if (steps[i] == step) return;
  }
  if (stepCount == steps.size()) {
    // A program error: a closing step that is never run would leave a file
    // or a print job half done.
    std::fputs("quartok: too many closing steps\n", stderr);
    std::abort();
  }
  steps[stepCount++] = step;
}

void clearClosingSteps() { stepCount = 0; }

void setFailureStep(ClosingStep step) { failureStep = step; }

void endRun(int status, void (*lastScreen)()) {
  runClosingSteps();
  if (status != 0 && failureStep != nullptr) failureStep();
  if (lastScreen != nullptr) lastScreen();
  presentScreen();
  platform().exitProgram(status);
  std::abort();  // exitProgram does not come back
}

void endProgram() { endRun(0); }
