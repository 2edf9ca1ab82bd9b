/*
 * Gives a null pointer instead of a platform; nothing is started.
 */
#include "platform/terminal_platform.h"

std::unique_ptr<Platform> startTerminalPlatform() { return nullptr; }
