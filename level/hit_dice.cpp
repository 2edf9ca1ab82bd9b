#include "level/hit_dice.h"

#include <array>
#include <cmath>

#include "shell/random_generator.h"

namespace {

struct HitDieRule {
  std::string_view characterClass;
  int die;
};

// Tested in this order; exact, case-sensitive comparison.
constexpr std::array<HitDieRule, 8> hitDieRules = {{
    {"FIGHTER", 10},
    {"PALADIN", 10},
    {"RANGER", 10},
    {"CLERIC", 8},
    {"DRUID", 8},
    {"MAGIC-USER", 4},
    {"ILLUSIONIST", 4},
    {"THIEF", 8},
}};

constexpr int unknownClassDie = 10;

}  // namespace

std::optional<int> hitDieFor(std::string_view characterClass) {
  for (const HitDieRule& rule : hitDieRules) {
    if (rule.characterClass == characterClass) return rule.die;
  }
  if (characterClass.empty()) return std::nullopt;
  return unknownClassDie;
}

std::uint32_t hitDiceForLevel(Number level) {
  // Written so that NaN fails the first test.
  if (!(level >= 1)) return 0;
  if (level >= static_cast<Number>(mostHitDice)) return mostHitDice;
  return static_cast<std::uint32_t>(std::floor(level));
}

Number rollHitDice(std::uint32_t count, int die) {
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The whole part of r x die, plus 1: exact in double.
    double r = nextRandom();
    total += static_cast<std::uint64_t>(std::floor(r * die)) + 1;
  }
  return static_cast<Number>(total);
}
