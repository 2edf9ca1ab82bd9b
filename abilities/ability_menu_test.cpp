/*
 * Drives the ability choice screen and the by-hand score menu with scripted keys, then checks the
 * screens seen at the key waits, the pauses, the colours and the shared record. Keys are queued
 * before a run, which ends either because the screen procedure returned or because the queue ran
 * dry. The by-hand menu returns only on 7, so the cases that leave out a final 7 expect the keys
 * to be exhausted.
 */
#include "abilities/ability_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abilities/own_scores_menu.h"
#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "testing/screen_expectations.h"
#include "testing/screen_testing.h"

namespace {

class AbilityMenuTest : public ScreenTest {
 protected:
  // Each case starts in the colour the main menu leaves set.
  void SetUp() override {
    ScreenTest::SetUp();
    setColor(15);
  }
  // GoogleTest calls SetUp once per TEST_F, so a case that loops over a table calls this to give
  // each row the same start.
  void restart() {
    reset();
    setColor(15);
  }
  // The screens at the waits that read the first key of a line entry
  // whose title row reads `title`, and whose prompt row is still empty.
  std::vector<Screen> entryScreens(const std::string& title) const {
    std::vector<Screen> found;
    for (const Screen& screen : headless.waits) {
      if (rowTrimmed(screen, 1) == title && rowTrimmed(screen, 2) == "?") found.push_back(screen);
    }
    // One screen per asking: after the first typed character row 2 reads like "? 1" and no longer
    // matches, so the size tells how often the score was asked for.
    return found;
  }
};

const char* const warningText = "ABILITY SCORES CANNOT BE THAT HIGH!!";

TEST_F(AbilityMenuTest, ChoiceScreenIgnoresEveryKeyButOneAndTwo) {
  headless.type("03456789a\r\x1b");
  headless.press(extendedKey(59));
  EXPECT_TRUE(run(abilityMenu).keysExhausted);
  // Eleven typed keys and one extended key take a wait each; the thirteenth wait finds no key
  // left.
  ASSERT_EQ(headless.waits.size(), 13u);
  for (const Screen& screen : headless.waits) {
    EXPECT_TRUE(screenShows(screen, abilityChoiceRows));
    EXPECT_TRUE(cursorAt(screen, 3, 1));
  }
}

TEST_F(AbilityMenuTest, OwnScoresMenuWaitsUnderChoseAndRedrawsOnStrayKeys) {
  headless.type("1089a\r");
  headless.press(extendedKey(72));
  headless.type("7");
  ASSERT_TRUE(run(abilityMenu).returned);
  // One wait per key: the leading 1 is read on the choice screen, at index 0, and the other seven
  // on the by-hand menu, so the loop below starts at 1.
  ASSERT_EQ(headless.waits.size(), 8u);
  for (std::size_t i = 1; i < headless.waits.size(); ++i) {
    EXPECT_TRUE(screenShows(headless.waits[i], ownScoresRows));
    EXPECT_TRUE(cursorAt(headless.waits[i], 11, 1));
  }
  EXPECT_EQ(record, CharacterRecord{});
}

TEST_F(AbilityMenuTest, EachEntryScreenShowsItsTitleAndStoresTheTypedValue) {
  struct Field {
    const char* title;
    Number CharacterRecord::*field;
  };
  const Field fields[] = {{"INPUT STRENGTH", &CharacterRecord::strength},
                          {"INPUT INTELEGENCE", &CharacterRecord::intelligence},
                          {"INPUT WISDOM", &CharacterRecord::wisdom},
                          {"INPUT DEXTERITY", &CharacterRecord::dexterity},
                          {"INPUT CONSTITUTION", &CharacterRecord::constitution},
                          {"INPUT CHARISMA", &CharacterRecord::charisma}};
  struct Typed {
    const char* keys;
    Number stored;
  };
  // No lower limit: 0, negative and fractional values are kept as typed.
  const Typed typed[] = {{"17\r", 17}, {"0\r", 0}, {"-4\r", -4}, {"3.5\r", 3.5f}, {"\r", 0}};
  for (int key = 1; key <= 6; ++key) {
    for (const Typed& t : typed) {
      restart();
      // Not 0, so that strength clearing the field can be told from the other five scores leaving
      // it alone.
      record.exceptionalStrength = 42;
      headless.type(std::to_string(key));
      headless.type(t.keys);
      EXPECT_TRUE(run(ownScoresMenu).keysExhausted);
      CharacterRecord expected;
      expected.*fields[key - 1].field = t.stored;
      // Only a strength below 18 clears the exceptional strength.
      expected.exceptionalStrength = key == 1 ? 0 : 42;
      EXPECT_EQ(record, expected) << fields[key - 1].title << " " << t.keys;
      std::vector<Screen> entry = entryScreens(fields[key - 1].title);
      ASSERT_EQ(entry.size(), 1u) << fields[key - 1].title;
      EXPECT_TRUE(screenShows(entry[0], {fields[key - 1].title, "?"}));
      EXPECT_TRUE(cursorAt(entry[0], 2, 3));
      EXPECT_TRUE(screenShows(headless.waits.back(), ownScoresRows)) << "back on the menu";
      // Only the too-high warning pauses, so an empty list means the value was accepted at the
      // first try.
      EXPECT_TRUE(headless.pauses.empty());
    }
  }
}

TEST_F(AbilityMenuTest, EighteenIsAcceptedAndOnlyStrengthAsksForMore) {
  for (int key = 2; key <= 6; ++key) {
    restart();
    headless.type(std::to_string(key) + "18\r");
    EXPECT_TRUE(run(ownScoresMenu).keysExhausted);
    EXPECT_TRUE(screenShows(headless.waits.back(), ownScoresRows)) << key;
    EXPECT_TRUE(headless.pauses.empty());
  }
  restart();
  // The first 1 picks strength and 18 is the score. The second prompt follows on the same screen,
  // without a clear, and the keys run out there.
  headless.type("118\r");
  EXPECT_TRUE(run(ownScoresMenu).keysExhausted);
  EXPECT_TRUE(screenShows(headless.waits.back(), {"INPUT STRENGTH", "? 18", "ENTER EXEPTIONAL STRENGTH(0 IF NONE)", "?"}));
  EXPECT_TRUE(cursorAt(headless.waits.back(), 4, 3));
}

TEST_F(AbilityMenuTest, ExceptionalStrengthIsKeptAsTyped) {
  struct Case {
    const char* keys;
    Number strength;
    Number exceptional;
  };
  const Case cases[] = {
      {"18\r75\r", 18, 75},   {"18\r0\r", 18, 0},       {"18\r250\r", 18, 250},
      {"18\r-5\r", 18, -5},   {"18\r12.5\r", 18, 12.5f}, {"17\r", 17, 0},
      {"18\r75\r" "1" "17\r", 17, 0},  // a later strength below 18 clears it
      {"18\r75\r" "1" "25\r", 25, 75},  // refused: the field holds 25, the extra stays
      {"25\r" "16\r", 16, 0},
  };
  for (const Case& c : cases) {
    restart();
    // No row expects 99, so each expected value must have been written during the run.
    record.exceptionalStrength = 99;
    headless.type(std::string("1") + c.keys);
    EXPECT_TRUE(run(ownScoresMenu).keysExhausted);
    EXPECT_EQ(record.strength, c.strength) << c.keys;
    EXPECT_EQ(record.exceptionalStrength, c.exceptional) << c.keys;
  }
}

TEST_F(AbilityMenuTest, TooHighWarnsInBlinkingWhiteThenAsksAgainInBrightWhite) {
  for (const char* tooHigh : {"19", "18.5", "1E30"}) {
    restart();
    headless.type(std::string("3") + tooHigh + "\r" + "12\r");
    EXPECT_TRUE(run(ownScoresMenu).keysExhausted);
    EXPECT_EQ(record.wisdom, 12) << tooHigh;
    ASSERT_EQ(headless.pauses.size(), 1u) << tooHigh;
    EXPECT_EQ(headless.pauses[0].steps, 2000);
    const Screen& shown = headless.pauses[0].screen;
    EXPECT_TRUE(screenShows(shown, {"INPUT WISDOM", std::string("? ") + tooHigh, warningText})) << tooHigh;
    // The warning is 36 characters long.
    for (int column = 1; column <= 36; ++column) EXPECT_EQ(cellColor(shown, 3, column), 31) << column;
    EXPECT_EQ(cellColor(shown, 1, 1), 15);
    // The same entry screen again, in colour 15.
    std::vector<Screen> entry = entryScreens("INPUT WISDOM");
    ASSERT_EQ(entry.size(), 2u);
    EXPECT_TRUE(screenShows(entry[1], {"INPUT WISDOM", "?"}));
    // Rows 3 and 25 hold no text, so their colour comes from the clear: colour 15 has to be set
    // again before the screen is redrawn.
    for (int row : {1, 2, 3, 25}) EXPECT_EQ(cellColor(entry[1], row, 1), 15) << row;
    // The mask drops bits 4 to 6, so they take no part in the comparison.
    EXPECT_EQ(console.color & 0x8F, 15) << "colour 15 is left set";
  }
}

TEST_F(AbilityMenuTest, KeysTypedDuringTheWarningAreReadAfterIt) {
  // "19", Enter, then "7" and Enter typed while the warning shows: they
  // are the next entry's line.
  headless.type("4" "19\r" "7\r" "7");
  // The first 7 is the new dexterity and the second leaves the menu; had the pause dropped the
  // keys, the run would end exhausted instead.
  ASSERT_TRUE(run(ownScoresMenu).returned);
  EXPECT_EQ(record.dexterity, 7);
  EXPECT_EQ(headless.pauses.size(), 1u);
}

TEST_F(AbilityMenuTest, TheWholeByHandRunFromTheChoiceScreen) {
  headless.type("1" "1" "19\r" "18\r" "57\r" "2" "18\r" "3" "9\r" "4" "10.5\r" "5" "-1\r" "6" "0\r" "7");
  ASSERT_TRUE(run(abilityMenu).returned);
  CharacterRecord expected;
  expected.strength = 18;
  expected.exceptionalStrength = 57;
  expected.intelligence = 18;
  expected.wisdom = 9;
  expected.dexterity = 10.5f;
  expected.constitution = -1;
  expected.charisma = 0;
  EXPECT_EQ(record, expected);
  // Only the 19 was refused; the 18 typed next was accepted and 57 answered the second prompt.
  EXPECT_EQ(headless.pauses.size(), 1u);
}

}  // namespace
