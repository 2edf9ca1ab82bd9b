#include "platform/platform.h"

#include <cstdlib>

namespace {
Platform* currentPlatform = nullptr;
}

Platform& platform() {
  if (currentPlatform == nullptr) std::abort();  // a program error: main installs one first
  return *currentPlatform;
}

void setPlatform(Platform* platform) { currentPlatform = platform; }
