#include "level/hit_dice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shell/random_generator.h"
#include "testing/generator_states.h"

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

// The draws (as generator states, r = state / 2^24) where r x 10 rounded to
// a Number reaches the next whole number although the exact product lies
// just below it. r x 8 and r x 4 only move the point of r and never round.
std::vector<std::uint32_t> tenSidedEdges() {
  std::vector<std::uint32_t> edges;
  for (std::uint32_t state = 0; state < (1u << 24); ++state) {
    double exact = state * 10.0 / 16777216.0;  // exact in a double
    if (std::floor(static_cast<float>(exact)) != std::floor(exact)) edges.push_back(state);
  }
  return edges;
}

TEST(HitDiceTest, ADieIsTheWholePartOfRTimesTheDieRoundedToANumber) {
  struct Edge {
    std::uint32_t state;
    Number die;  // the exact product would give one less
  };
  // Found by the search; the second is the 142nd die of a fighter whose
  // level screen is entered at 00:05:53.08. r x 10 is 6.99999988 and
  // 8.99999976 exactly, 7 and 9 as Numbers.
  const Edge edges[] = {{11744051, 8}, {15099494, 10}};
  const RandomGenerator saved = randomGenerator;
  std::vector<std::uint32_t> pinned;
  for (const Edge& edge : edges) pinned.push_back(edge.state);
  ASSERT_EQ(tenSidedEdges(), pinned);
  for (const Edge& edge : edges) {
    randomGenerator.state = stateBefore(edge.state);
    EXPECT_EQ(rollHitDice(1, 10), edge.die) << edge.state;
    EXPECT_EQ(randomGenerator.state, edge.state);
  }
  randomGenerator = saved;
}

}  // namespace
