#include "shell/program_end.h"

#include <array>
#include <cstddef>

namespace {
std::array<ClosingStep, 8> steps{};
std::size_t stepCount = 0;
}  // namespace

void addClosingStep(ClosingStep step) {
  for (std::size_t i = 0; i < stepCount; ++i) {
    if (steps[i] == step) return;
  }
  if (stepCount < steps.size()) steps[stepCount++] = step;
}

void runClosingSteps() {
  for (std::size_t i = 0; i < stepCount; ++i) steps[i]();
}

void forgetClosingSteps() {
  steps = {};
  stepCount = 0;
}
