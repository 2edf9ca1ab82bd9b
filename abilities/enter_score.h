// One score's entry screen: asks until the typed value is 18 or less.
#pragma once

#include "abilities/ability_scores.h"

void enterScore(const ScoreEntry& entry);
