// The platform in a web page: the screen is drawn by the page's script on a
// canvas, keys come from the page's key events, waits and sleeps suspend the
// program (Asyncify) until the page resumes it, and the end of a run hands
// the page the last screen and waits for the next run.
#pragma once

#include <memory>
#include <string_view>

#include "platform/platform.h"

std::unique_ptr<Platform> makeBrowserPlatform();
