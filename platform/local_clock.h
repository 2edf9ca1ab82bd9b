// The time of day of the system's clock, in local time.
#pragma once

#include "platform/platform.h"

TimeOfDay localTimeOfDay();
