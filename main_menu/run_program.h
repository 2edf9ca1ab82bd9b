// The program's start, the same in every edition: each main builds its
// edition's services and hands them here.
#pragma once

#include "platform/installed_services.h"

// Starts a run with these services and the recovery file as its failure
// step, from then on reports an unexpected end (memory that ran out
// included) on the screen, and runs the main menu, which ends the run.
void runProgram(const InstalledServices& services);
