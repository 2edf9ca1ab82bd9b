// The program's one random generator: a 24-bit linear congruential
// sequence, reseeded from the time of day by the ability and level screens.
#pragma once

#include <cstdint>

#include "shell/number.h"

struct RandomGenerator {
  std::uint32_t state = 327680;
};

extern RandomGenerator randomGenerator;

// The next value, a multiple of 1/16777216 with 0 <= r < 1.
Number nextRandom();
Number secondsSinceMidnight();
void reseedFromClock();
