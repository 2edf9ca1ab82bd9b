#include "level/hit_dice.h"

#include <cmath>

#include "race_class/class_choices.h"
#include "shell/random_generator.h"

namespace {

// Only a loaded file can hold a class that is none of the eight.
constexpr int unknownClassDie = 10;

}  // namespace

std::optional<int> hitDieFor(std::string_view characterClass) {
  if (characterClass.empty()) return std::nullopt;
  if (const ClassChoice* choice = findClassChoice(characterClass)) return choice->hitDie;
  return unknownClassDie;
}

std::uint32_t hitDiceForLevel(Number level) {
  // Written so that NaN fails the first test.
  if (!(level >= 1)) return 0;
  if (level >= static_cast<Number>(mostHitDice)) return mostHitDice;
  return static_cast<std::uint32_t>(std::floor(level));
}

Number rollHitDice(std::uint32_t count, int die) {
  Number total = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The whole part of r x die, plus 1, with r x die rounded once to a
    // Number first: just below a whole number that rounding reaches it
    // (r x 10 = 8.99999976 becomes 9, a die of 10). Each die is added as a
    // Number, so above 16,777,216 the total rounds at every addition as the
    // hit points of the record do.
    Number product = nextRandom() * static_cast<Number>(die);
    total += std::floor(product) + 1;
  }
  return total;
}
