#include "level/level_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "level/hit_dice.h"
#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/random_generator.h"
#include "shell/number_format.h"
#include "testing/screen_expectations.h"
#include "testing/screen_testing.h"

namespace {

class LevelScreenTest : public ScreenTest {
 protected:

  // The state the screen's reseed gives from the present state.
  std::uint32_t reseededState() {
    // The generator is put back afterwards, so the screen's own reseed starts from the same state
    // and arrives at the same seed.
    RandomGenerator before = randomGenerator;
    reseedFromClock();
    std::uint32_t state = randomGenerator.state;
    randomGenerator = before;
    return state;
  }
};

// What `dice` rolls of a `die`-sided die give from `state`: the whole part
// of (s / 2^24) x die, that product (exact in a double) rounded to a Number
// first. The hit points are added die by die as Numbers: past 16,777,216
// each addition rounds, as the record's single-precision field does.
struct Rolled {
  Number total = 0;
  std::uint32_t state = 0;
};
Rolled rollFrom(std::uint32_t state, std::uint32_t dice, int die) {
  Rolled rolled;
  for (std::uint32_t i = 0; i < dice; ++i) {
    state = static_cast<std::uint32_t>((state * 16598013ull + 12820163ull) % 16777216ull);
    auto product = static_cast<Number>(static_cast<double>(state) * die / 16777216.0);
    rolled.total += std::floor(product) + 1;
  }
  rolled.state = state;
  return rolled;
}

const char* const noClassText = "YOU MUST HAVE A RACE AND CLASS BEFORE SELECTING A LEVEL";

TEST_F(LevelScreenTest, AsksForTheLevelUnderItsTitle) {
  record.characterClass = "FIGHTER";
  // No key is queued, so the run ends at the first wait for one, and that wait holds the screen as
  // the player sees it.
  EXPECT_TRUE(run(levelScreen).keysExhausted);
  ASSERT_EQ(headless.waits.size(), 1u);
  EXPECT_TRUE(screenShows(headless.waits[0], {"INPUT LEVEL", "?"}));
  EXPECT_TRUE(cursorAt(headless.waits[0], 2, 3));
}

TEST_F(LevelScreenTest, RollsOneDiePerWholeLevelOfTheClassDie) {
  struct Case {
    const char* characterClass;
    const char* typed;
    Number level;
    std::uint32_t dice;
    int die;
  };
  const Case cases[] = {
      {"FIGHTER", "1", 1, 1, 10},       {"MAGIC-USER", "3", 3, 3, 4}, {"THIEF", "2", 2, 2, 8},
      {"CLERIC", "5", 5, 5, 8},         {"FIGHTER", "2.5", 2.5f, 2, 10}, {"FIGHTER", "0", 0, 0, 10},
      {"RANGER", "-3", -3, 0, 10},      {"DRUID", ".5", 0.5f, 0, 8},    {"ILLUSIONIST", "12", 12, 12, 4},
      {"fighter", "4", 4, 4, 10},       {"PALADIN", "40", 40, 40, 10},
  };
  // Several times of day, so that the ranges are met from several seeds.
  for (int hundredths = 0; hundredths < 100; hundredths += 7) {
    for (const Case& c : cases) {
      reset();
      // Set before reseededState, which must see the same clock as the screen.
      headless.clock = {9, 30, 15, hundredths};
      record.characterClass = c.characterClass;
      record.hitPoints = 77;  // never added to
      std::uint32_t seeded = reseededState();
      headless.type(std::string(c.typed) + "\r");
      ASSERT_TRUE(run(levelScreen).returned) << c.characterClass << " " << c.typed;
      Rolled expected = rollFrom(seeded, c.dice, c.die);
      std::string label = std::string(c.characterClass) + " level " + c.typed;
      EXPECT_EQ(record.level, c.level) << label;
      EXPECT_EQ(record.hitPoints, expected.total) << label;
      // Every die gives from 1 to its size, so with no dice both bounds are 0 and the 77 set above
      // must be gone.
      EXPECT_GE(record.hitPoints, static_cast<Number>(c.dice)) << label;
      EXPECT_LE(record.hitPoints, static_cast<Number>(c.dice * static_cast<std::uint32_t>(c.die))) << label;
      // The state also catches a draw too many or too few that the total alone could miss.
      EXPECT_EQ(randomGenerator.state, expected.state) << label << ": one draw per die";
      EXPECT_TRUE(headless.pauses.empty()) << label;
      EXPECT_TRUE(screenShows(console.screen, {"INPUT LEVEL", std::string("? ") + c.typed})) << "nothing shown";
    }
  }
}

TEST_F(LevelScreenTest, DiceJustBelowAWholeNumberRoundUpAsNumbers) {
  // From the start state, these times of day bring a ten-sided die whose
  // exact r x 10 lies just below a whole number (8.99999976, 6.99999988):
  // rounded to a Number it is that whole number, and the die one more.
  struct Case {
    TimeOfDay clock;
    const char* typed;
    Number hitPoints;  // one less if the product were not rounded
  };
  const Case cases[] = {{{0, 5, 53, 8}, "142", 812}, {{0, 3, 47, 82}, "177", 1021}};
  for (const Case& c : cases) {
    reset();
    headless.clock = c.clock;
    record.characterClass = "FIGHTER";
    headless.type(std::string(c.typed) + "\r");
    ASSERT_TRUE(run(levelScreen).returned) << c.typed;
    EXPECT_EQ(record.hitPoints, c.hitPoints) << c.typed;
  }
}

TEST_F(LevelScreenTest, WithoutAClassTheMessageShowsForItsPause) {
  // A race alone does not help: the die is looked up by class only.
  record.race = "ELF";
  record.hitPoints = 33;
  headless.type("7\r");
  ASSERT_TRUE(run(levelScreen).returned);
  // The level is stored before the class is looked up and the hit points are cleared before the
  // question, so both change even though nothing is rolled.
  EXPECT_EQ(record.level, 7);
  EXPECT_EQ(record.hitPoints, 0);
  ASSERT_EQ(headless.pauses.size(), 1u);
  EXPECT_EQ(headless.pauses[0].steps, 5000);
  EXPECT_TRUE(screenShows(headless.pauses[0].screen, {"INPUT LEVEL", "? 7", noClassText}));
  EXPECT_TRUE(cursorAt(headless.pauses[0].screen, 4, 1));
}

TEST_F(LevelScreenTest, AClassWithoutARaceRollsWithoutAMessage) {
  record.characterClass = "THIEF";
  headless.type("3\r");
  ASSERT_TRUE(run(levelScreen).returned);
  // Three d8 give 3 to 24.
  EXPECT_GE(record.hitPoints, 3);
  EXPECT_LE(record.hitPoints, 24);
  EXPECT_TRUE(headless.pauses.empty());
}

TEST_F(LevelScreenTest, UnusableLinesAreAskedAgain) {
  record.characterClass = "FIGHTER";
  headless.type("abc\r2\r");
  ASSERT_TRUE(run(levelScreen).returned);
  EXPECT_EQ(record.level, 2);
  EXPECT_TRUE(screenShows(console.screen, {"INPUT LEVEL", "? abc", "", "Redo from start", "? 2"}));
}

TEST_F(LevelScreenTest, HugeLevelsRollTheCappedCountAndFinish) {
  struct Case {
    const char* typed;
    Number level;
  };
  const Case cases[] = {{"1E30", 1e30f}, {"16777216", 16777216.0f}};
  for (const Case& c : cases) {
    reset();
    record.characterClass = "FIGHTER";
    std::uint32_t seeded = reseededState();
    headless.type(std::string(c.typed) + "\r");
    ASSERT_TRUE(run(levelScreen).returned) << c.typed;
    EXPECT_EQ(record.level, c.level) << "stored as typed";
    // Both levels roll mostHitDice dice, though the record keeps the level as typed.
    Rolled expected = rollFrom(seeded, mostHitDice, 10);
    EXPECT_EQ(randomGenerator.state, expected.state) << c.typed;
    EXPECT_EQ(record.hitPoints, expected.total) << c.typed;
    EXPECT_GE(record.hitPoints, 16777215.0f);
    EXPECT_LE(record.hitPoints, 167772150.0f);
  }
}

// Four million d10 at the test clock: summed exactly and rounded once they
// would give 2.200142E+07; added die by die as Numbers they give this.
TEST_F(LevelScreenTest, HitPointsPastSixteenMillionRoundAtEveryDie) {
  record.characterClass = "FIGHTER";
  headless.type("4000000\r");
  ASSERT_TRUE(run(levelScreen).returned);
  // About 22 million is expected from 4,000,000 d10, well past 16,777,216, where neighbouring
  // Numbers lie 2 apart: adding 1 there changes nothing and adding 3 gives 16,777,220. The literal
  // result does not depend on rollFrom, which adds in the same way as the code under test.
  EXPECT_EQ(formatNumber(record.hitPoints), " 2.195723E+07 ");
}

}  // namespace
