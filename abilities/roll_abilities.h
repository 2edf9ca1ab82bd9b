// The rolling screen: rolls all six scores, shows them and rolls again
// until the user accepts with "A" or "a".
#pragma once

#include <array>

#include "shell/number.h"

// The last rolled set, strength first, in the order of the record's
// scores. Only the rolling screen reads it; it lives for the whole run.
struct RollSet {
  std::array<Number, 6> scores{};
};

extern RollSet rollSet;

void rollAbilities();

// One score of a set (3 to 18) and an exceptional strength (1 to 100),
// each from the next draw of the random generator.
Number rollScore();
Number rollExceptionalStrength();
