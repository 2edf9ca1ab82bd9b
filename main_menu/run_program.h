// The program's start, the same in every edition: each main builds its
// edition's services and hands them here.
#pragma once

#include "platform/installed_services.h"

// Starts a run with these services and the recovery file as its failure
// step, then runs the main menu, which ends the run. Before the run it
// calls prepareUnexpectedEnds, where the edition gives one:
// prepareTheReportOfUnexpectedEnds (shell/fatal_error.h), so that memory
// that runs out ends the run through the report on the screen.
void runProgram(const InstalledServices& services, void (*prepareUnexpectedEnds)() = nullptr);
