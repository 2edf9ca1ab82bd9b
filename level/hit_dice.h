// Hit dice: the die of each class and the rolling of one die per level.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "shell/number.h"

// The most dice one level rolls. A single-precision counter stops counting
// at 16,777,216 (adding 1 no longer changes it), so larger levels roll this
// many dice instead of never finishing.
inline constexpr std::uint32_t mostHitDice = 16'777'215;

// The die size for a class; nothing for the empty class. A class that is
// none of the eight (only a loaded file can hold one) rolls 10.
std::optional<int> hitDieFor(std::string_view characterClass);

// The count of whole numbers from 1 up to `level`, capped at mostHitDice:
// 2.5 gives 2, anything below 1 (and NaN) gives 0.
std::uint32_t hitDiceForLevel(Number level);

// The sum of `count` rolls of a `die`-sided die from the random generator,
// added die by die into a Number.
Number rollHitDice(std::uint32_t count, int die);
