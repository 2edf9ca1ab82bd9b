// The things that must be closed however the run ends (the open character
// file, the printer connection). Each registers its closing step once; the
// normal end and the fatal report run them all.
#pragma once

using ClosingStep = void (*)();

void addClosingStep(ClosingStep step);
void runClosingSteps();
// Drops every registered step, as at start: tests begin each case with none.
void forgetClosingSteps();
