#include "platform/emergency_steps.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

std::array<EmergencyStep, 4> steps{};
volatile std::sig_atomic_t stepCount = 0;

}  // namespace

void addEmergencyStep(EmergencyStep step) {
  for (std::sig_atomic_t i = 0; i < stepCount; ++i) {
    if (steps[static_cast<std::size_t>(i)] == step) return;
  }
  if (static_cast<std::size_t>(stepCount) == steps.size()) {
    // A program error: a step that is never run would leave a file behind.
    std::fputs("quartok: too many emergency steps\n", stderr);
    std::abort();
  }
  // The step is in place before the count lets a handler see it.
  steps[static_cast<std::size_t>(stepCount)] = step;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  stepCount = stepCount + 1;
}

void runEmergencySteps() {
  for (std::sig_atomic_t i = 0; i < stepCount; ++i) steps[static_cast<std::size_t>(i)]();
}
