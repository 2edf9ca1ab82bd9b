#include "abilities/roll_abilities.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

#include "abilities/ability_menu.h"
#include "shell/character_record.h"
#include "shell/keys.h"
#include "shell/random_generator.h"
#include "testing/generator_states.h"
#include "testing/screen_expectations.h"
#include "testing/screen_testing.h"

namespace {

class RollAbilitiesTest : public ScreenTest {};

using Six = std::array<Number, 6>;

// The generator's state after `draws` numbers from `state`.
std::uint32_t stateAfterDraws(std::uint32_t state, std::uint32_t draws) {
  // The product needs 64 bits: a state near 16777215 times 16598013 is about 2.8e14, far beyond 32
  // bits. The remainder keeps the state below 2 to the power 24.
  for (std::uint32_t i = 0; i < draws; ++i) state = static_cast<std::uint32_t>((state * 16598013ull + 12820163ull) % 16777216ull);
  return state;
}

const char* const acceptLine = "ENTER 'A' OR 'a' TO ACCEPT, ANY OTHER KEY TO REROLL";

// The strength row comes in whole because it has two forms, "STRENGTH: 14" and "STRENGTH: 18 /
// 80"; s[0] is therefore not read.
std::vector<std::string> rollRows(const std::string& strengthLine, const Six& s) {
  auto n = [](Number v) { return std::to_string(static_cast<int>(v)); };
  return {strengthLine,          "INTELLIGENCE: " + n(s[1]), "WISDOM: " + n(s[2]), "DEXTERITY: " + n(s[3]),
          "CONSTITUTION: " + n(s[4]), "CHARISMA: " + n(s[5]), "",                  acceptLine};
}

Six scoresOf(const CharacterRecord& r) {
  return {r.strength, r.intelligence, r.wisdom, r.dexterity, r.constitution, r.charisma};
}

// Sets from the start state 327680 of the generator: 14 11 12 7 7 15, then
// 3 15 16 14 3 9; no 18 among the strengths.
const Six firstSet = {14, 11, 12, 7, 7, 15};
const Six secondSet = {3, 15, 16, 14, 3, 9};

TEST_F(RollAbilitiesTest, ShowsTheSetAndWaitsUnderTheAcceptLine) {
  headless.type("a");
  ASSERT_TRUE(run(rollAbilities).returned);
  ASSERT_EQ(headless.waits.size(), 1u);
  const Screen& shown = headless.waits[0];
  EXPECT_TRUE(screenShows(shown, rollRows("STRENGTH: 14", firstSet)));
  EXPECT_TRUE(cursorAt(shown, 9, 1));
  EXPECT_EQ(rollSet.scores, firstSet);
}

TEST_F(RollAbilitiesTest, AcceptWritesTheSixFieldsAndNothingElse) {
  for (const char* key : {"A", "a"}) {
    reset();
    // A name and a level set beforehand show that accepting leaves the rest of the record alone.
    record.name = "BOB";
    record.level = 2;
    headless.type(key);
    ASSERT_TRUE(run(rollAbilities).returned);
    CharacterRecord expected;
    expected.name = "BOB";
    expected.level = 2;
    expected.strength = 14;
    expected.intelligence = 11;
    expected.wisdom = 12;
    expected.dexterity = 7;
    expected.constitution = 7;
    expected.charisma = 15;
    EXPECT_EQ(record, expected) << key;
  }
}

TEST_F(RollAbilitiesTest, EveryOtherKeyRerollsContinuingTheSequence) {
  const std::vector<KeyText> rerollKeys = {"1", "\r", "\x1b", "b", " ", "@", extendedKey(59), extendedKey(72)};
  for (const KeyText& key : rerollKeys) {
    reset();
    headless.press(key);
    headless.type("A");
    ASSERT_TRUE(run(rollAbilities).returned);
    // One wait for each set shown: the first key rolls again and "A" accepts the second set.
    ASSERT_EQ(headless.waits.size(), 2u);
    EXPECT_TRUE(screenShows(headless.waits[1], rollRows("STRENGTH: 3", secondSet)));
    EXPECT_EQ(scoresOf(record), secondSet);
  }
}

TEST_F(RollAbilitiesTest, NothingButTheExceptionalStrengthIsWrittenBeforeAcceptance) {
  // From state 72 the first set has a strength of 18 with 80 drawn after
  // the six.
  randomGenerator.state = 72;
  // No key is scripted, so the run ends at the first wait with the set shown but not accepted.
  EXPECT_TRUE(run(rollAbilities).keysExhausted);
  CharacterRecord expected;
  expected.exceptionalStrength = 80;
  EXPECT_EQ(record, expected);
  EXPECT_EQ(rollSet.scores, (Six{18, 10, 16, 15, 12, 7}));
  EXPECT_TRUE(screenShows(headless.waits[0], rollRows("STRENGTH: 18 / 80", {18, 10, 16, 15, 12, 7})));
}

TEST_F(RollAbilitiesTest, ExceptionalStrengthAfterAcceptance) {
  // From state 72: 18 / 80, then 16 ..., then 18 / 10.
  struct Case {
    const char* keys;
    Number strength;
    Number exceptional;
    std::uint32_t drawn;  // numbers taken from the generator
  };
  // The draws add up set by set: 6 + 1 = 7 for the first 18, 7 + 6 = 13 after the 16, and 13 + 7 =
  // 20 after the second 18.
  const Case cases[] = {
      {"A", 18, 80, 7},
      {"xA", 16, 0, 13},  // a rerolled 18 leaves no exceptional strength behind
      {"xxA", 18, 10, 20},
  };
  for (const Case& c : cases) {
    reset();
    // 55 must be gone in each case, replaced by the rolled extra or by 0.
    record.exceptionalStrength = 55;
    randomGenerator.state = 72;
    headless.type(c.keys);
    ASSERT_TRUE(run(rollAbilities).returned) << c.keys;
    EXPECT_EQ(record.strength, c.strength) << c.keys;
    EXPECT_EQ(record.exceptionalStrength, c.exceptional) << c.keys;
    EXPECT_EQ(randomGenerator.state, stateAfterDraws(72, c.drawn)) << c.keys << ": a seventh draw per 18 only";
  }
}

TEST_F(RollAbilitiesTest, TheLargestDrawGivesEighteenNotNineteen) {
  // The next state from here is 16777215, the largest r; the exceptional
  // strength drawn after the six is 3.
  randomGenerator.state = 12895468;
  headless.type("A");
  ASSERT_TRUE(run(rollAbilities).returned);
  // The strength takes the largest r: 16 times it is just under 16, and adding 3 gives just under
  // 19, whose whole part is 18. The dexterity of 18 gets no extra.
  EXPECT_EQ(scoresOf(record), (Six{18, 15, 6, 18, 5, 6}));
  EXPECT_EQ(record.exceptionalStrength, 3);
  EXPECT_EQ(rowTrimmed(headless.waits[0], 1), "STRENGTH: 18 / 3");
}

TEST_F(RollAbilitiesTest, ScoresStayInRangeOverManyRerolls) {
  for (int i = 0; i < 2000; ++i) headless.type("x");
  headless.type("A");
  ASSERT_TRUE(run(rollAbilities).returned);
  for (const Screen& shown : headless.waits) {
    for (int row = 1; row <= 6; ++row) {
      // The number follows the colon, and stoi skips the space before it and stops at the space
      // before a slash.
      std::string line = rowTrimmed(shown, row);
      int value = std::stoi(line.substr(line.find(':') + 1));
      EXPECT_GE(value, 3);
      EXPECT_LE(value, 18);
      if (row == 1 && line.find('/') != std::string::npos) {
        int extra = std::stoi(line.substr(line.find('/') + 1));
        EXPECT_GE(extra, 1);
        // With r from 0 to just under 1, the whole part of 100 r + 1 runs from 1 to 100.
        EXPECT_LE(extra, 100);
      }
    }
  }
}

TEST_F(RollAbilitiesTest, TheAbilityScreenReseedsFromTheClockOnEveryEntry) {
  // 12:00:00.50 turns the start state into 5829888: 15 3 16 9 6 18.
  headless.clock = {12, 0, 0, 50};
  // 2 chooses rolling on the ability screen and "A" accepts the first set.
  headless.type("2A");
  ASSERT_TRUE(run(abilityMenu).returned);
  EXPECT_EQ(scoresOf(record), (Six{15, 3, 16, 9, 6, 18}));
  // A second entry at the same time of day reseeds again; only bits 0 to 7
  // of the state carry over from the rolls drawn meanwhile.
  std::uint32_t carried = randomGenerator.state & 0xFFu;
  // The low byte has to be read before this run, whose reseeding keeps it but whose rolls then
  // change it.
  headless.type("2A");
  ASSERT_TRUE(run(abilityMenu).returned);
  Six secondEntry = scoresOf(record);
  // Rebuilds the state the second entry must have started from: 0x58F5 is the clock's part, as
  // 0x58F500 is 5829888. Calling rollAbilities directly keeps it, since only the ability screen
  // reseeds.
  randomGenerator.state = (0x58F5u << 8) | carried;
  headless.type("A");
  ASSERT_TRUE(run(rollAbilities).returned);
  EXPECT_EQ(scoresOf(record), secondEntry);
}

// ---- Rolls at the rounding edges ----------------------------------------------

TEST_F(RollAbilitiesTest, EveryDrawGivesAScoreFrom3To18AndEachEquallyOften) {
  // The generator runs through all 2^24 states before it repeats, so 2^24
  // draws in a row are every draw once.
  randomGenerator.state = 0;
  std::array<int, 19> scores{};   // by score, 3 to 18 used
  std::array<int, 101> extras{};  // by exceptional strength, 1 to 100 used
  Number lowest = 100;
  Number highest = 0;
  for (std::uint32_t i = 0; i < (1u << 24); ++i) {
    Number score = rollScore();
    lowest = std::min(lowest, score);
    highest = std::max(highest, score);
    if (score >= 3 && score <= 18) ++scores[static_cast<std::size_t>(score)];
  }
  EXPECT_EQ(lowest, 3);
  EXPECT_EQ(highest, 18);
  for (std::size_t score = 3; score <= 18; ++score) EXPECT_EQ(scores[score], 1 << 20) << score;
  lowest = 100;
  highest = 0;
  for (std::uint32_t i = 0; i < (1u << 24); ++i) {
    Number extra = rollExceptionalStrength();
    lowest = std::min(lowest, extra);
    highest = std::max(highest, extra);
    if (extra >= 1 && extra <= 100) ++extras[static_cast<std::size_t>(extra)];
  }
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(highest, 100);
  for (std::size_t extra = 1; extra <= 100; ++extra) EXPECT_GT(extras[extra], 0) << extra;
}

TEST_F(RollAbilitiesTest, ScoresAndExceptionalStrengthsAtTheRoundingEdges) {
  struct Edge {
    std::uint32_t state;  // r = state / 2^24
    Number value;
  };
  // Where r x 16 + 3 rounded to a Number would reach 17, 18 or 19: the
  // score is the whole part of r x 16 (exact), plus 3.
  const Edge scoreEdges[] = {{14680063, 16}, {15728639, 17}, {16777215, 18}};
  // Where r x 100, rounded to a Number and then plus 1 rounded again,
  // reaches a whole number that the exact value lies just below; found by
  // searching all draws (37 of them), the first four pinned here.
  const Edge extraEdges[] = {{2181038, 14}, {3187671, 20}, {4362076, 27}, {5368709, 33}};
  for (const Edge& edge : scoreEdges) {
    randomGenerator.state = stateBefore(edge.state);
    EXPECT_EQ(rollScore(), edge.value) << edge.state;
  }
  std::vector<std::uint32_t> found;
  for (std::uint32_t state = 0; state < (1u << 24); ++state) {
    double exact = state * 100.0 / 16777216.0;
    Number single = static_cast<Number>(exact) + 1;
    if (std::floor(single) != std::floor(exact) + 1) found.push_back(state);
  }
  ASSERT_EQ(found.size(), 37u);
  for (std::size_t i = 0; i < std::size(extraEdges); ++i) {
    const Edge& edge = extraEdges[i];
    EXPECT_EQ(found[i], edge.state);
    randomGenerator.state = stateBefore(edge.state);
    EXPECT_EQ(rollExceptionalStrength(), edge.value) << edge.state;
  }
}

}  // namespace
