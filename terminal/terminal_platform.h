// The platform on a real terminal (or with redirected standard streams).
#pragma once

#include <memory>

#include "platform/platform.h"

// Sets the terminal up (raw mode, signal handlers) and returns the platform
// that draws on it and reads its keys.
std::unique_ptr<Platform> startTerminalPlatform();
