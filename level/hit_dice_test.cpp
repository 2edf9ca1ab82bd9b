/*
 * Holds the two functions that draw no random numbers, hitDieFor and hitDiceForLevel, to tables of
 * cases. The rolling itself is covered by the level screen's tests, which know the seed.
 */
#include "level/hit_dice.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(HitDiceTest, DieByClassInTableOrder) {
  struct Case {
    const char* characterClass;
    std::optional<int> die;
  };
  const Case cases[] = {
      {"FIGHTER", 10}, {"PALADIN", 10},    {"RANGER", 10},     {"CLERIC", 8},   {"DRUID", 8},
      {"MAGIC-USER", 4}, {"ILLUSIONIST", 4}, {"THIEF", 8},     {"", std::nullopt},
      // Only a loaded file holds these; compared exactly, they roll 10.
      {"fighter", 10}, {"WIZARD", 10},     {" THIEF", 10},     {"MAGIC-USER ", 10},
  };
  // Quotes around the class in a failure message make the spaces in " THIEF" and "MAGIC-USER "
  // visible.
  for (const Case& c : cases) EXPECT_EQ(hitDieFor(c.characterClass), c.die) << '"' << c.characterClass << '"';
}

TEST(HitDiceTest, DiceAreTheWholeNumbersFromOneToTheLevelCapped) {
  constexpr Number infinity = std::numeric_limits<Number>::infinity();
  struct Case {
    Number level;
    std::uint32_t dice;
  };
  // The cap is met from both sides: 16777214 and 16777215 pass through unchanged, 16777216 is the
  // first level cut to 16777215.
  const Case cases[] = {
      {1, 1},
      {3, 3},
      {2.5f, 2},
      {0.999f, 0},
      {0.5f, 0},
      {0, 0},
      {-0.0f, 0},
      {-3, 0},
      {-infinity, 0},
      {std::numeric_limits<Number>::quiet_NaN(), 0},
      {16777214.0f, 16777214},
      {16777215.0f, 16777215},
      {16777216.0f, 16777215},
      {1e30f, 16777215},
      {std::numeric_limits<Number>::max(), 16777215},
      {infinity, 16777215},
  };
  for (const Case& c : cases) EXPECT_EQ(hitDiceForLevel(c.level), c.dice) << c.level;
}

}  // namespace
