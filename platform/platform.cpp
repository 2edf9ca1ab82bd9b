#include "platform/platform.h"

#include <cstdlib>

#include "platform/installed_services.h"

Platform& platform() {
  if (installedServices.platform == nullptr) std::abort();  // a program error: main installs one first
  return *installedServices.platform;
}

void setPlatform(Platform* platform) { installedServices.platform = platform; }
