// What must be undone however the process ends, a signal included: each
// service that leaves something half done on the disk (a save's temporary
// file) registers one step. The steps run in signal handlers, so each must
// use only calls that are safe there. The run's ordinary ending has its
// closing steps instead; these are for the ends that skip them.
#pragma once

using EmergencyStep = void (*)();

void addEmergencyStep(EmergencyStep step);

// Runs every registered step. Safe in a signal handler.
void runEmergencySteps();
