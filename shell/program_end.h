// The end of the run. The things that must be closed however the run ends
// (the open character file, the printer connection) each register their
// closing step once; every way out closes them through endRun.
#pragma once

#include <array>
#include <cstddef>

using ClosingStep = void (*)();

// The steps registered so far, in their order, and the failure step. Part
// of the run's state (main_menu/run_state.h).
struct ClosingSteps {
  // One step per thing that can be open: the character file and the
  // printer, with room to spare.
  std::array<ClosingStep, 4> steps{};
  std::size_t count = 0;
  ClosingStep failureStep = nullptr;
};

extern ClosingSteps closingSteps;

void addClosingStep(ClosingStep step);

// Runs when the run ends on a failure (a status other than 0), after the
// closing steps and before the last screen: keeps what would be lost.
void setFailureStep(ClosingStep step);

// Runs the closing steps, lets `lastScreen` (if any) show and wait, brings
// the terminal up to date and ends the process with `status`.
[[noreturn]] void endRun(int status, void (*lastScreen)() = nullptr);

// The normal end of the run, through 8) QUIT: closes the printer and any
// open file, restores the terminal and ends with exit status 0.
[[noreturn]] void endProgram();
