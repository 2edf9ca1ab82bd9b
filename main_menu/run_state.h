// One run of the program: its state and the one reset that starts it.
//
// The run's globals are declared and defined beside the code that uses
// them, each in its own layer (record, console, menuChoice,
// randomGenerator, rollSet, openFile, recovery, printer, closingSteps,
// installedServices), and resetRun puts every one back as it is when the
// program starts. A global added to the program is reset here too:
// run_state_test.cpp fails on any writable global of the shared layers
// that resetRun does not reset.
#pragma once

#include "platform/installed_services.h"
#include "shell/program_end.h"

// Starts a run: every global as at the program's start, nothing open and
// no closing step, with these services installed and this failure step
// (see setFailureStep). runProgram calls it before mainMenu, and each
// test and benchmark before it drives the screens. It only forgets what a
// run left open: a caller that may have left a file or a print job open
// closes it first.
void resetRun(const InstalledServices& services = {}, ClosingStep failureStep = nullptr);
