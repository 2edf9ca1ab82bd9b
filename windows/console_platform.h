// The platform in a Windows console (or with redirected standard streams).
#pragma once

#include <memory>

#include "platform/platform.h"

// Sets the console up (virtual-terminal output, key records, the break
// handler) and returns the platform that draws on it and reads its keys.
std::unique_ptr<Platform> startConsolePlatform();
