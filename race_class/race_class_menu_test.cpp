/*
 * Drives the race-and-class menu and its two screens with scripted keys, then checks what was
 * shown and what the shared `record` holds. The harness keeps one screen in `headless.waits` for
 * each wait for a key and one in `headless.pauses` for each timed pause, so their counts tell how
 * often a menu read a key or stopped for a warning. Tests that loop over cases call reset() first,
 * because the record and both lists would otherwise carry over from one case to the next.
 */
#include "race_class/race_class_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race_class/class_menu.h"
#include "race_class/race_menu.h"
#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "testing/screen_expectations.h"
#include "testing/screen_testing.h"

namespace {

class RaceClassMenuTest : public ScreenTest {};

// Keys that must neither choose an entry nor leave the race and class screens: letters, blank,
// Enter, Escape and two extended keys.
const std::vector<KeyText> nonDigitKeys = {"a", "A", " ", "\r", "\x1b", extendedKey(59), extendedKey(73)};

TEST_F(RaceClassMenuTest, MenuWaitsUnderWhichAndEveryKeyButOneAndTwoLeaves) {
  for (const KeyText& key : {KeyText("3"), KeyText("0"), KeyText("4"), KeyText("9"), KeyText("a"), extendedKey(59)}) {
    reset();
    headless.press(key);
    EXPECT_TRUE(run(raceClassMenu).returned);
    // A single wait proves that the very first key left the menu; a menu drawn again would have
    // added a second one.
    ASSERT_EQ(headless.waits.size(), 1u);
    EXPECT_TRUE(screenShows(headless.waits[0], raceClassRows));
    // The menu prints "WHICH:" on row 7 and ends that line, so it waits at the start of row 8,
    // whereas the race and class screens wait on their return line.
    EXPECT_TRUE(cursorAt(headless.waits[0], 8, 1));
    EXPECT_EQ(record, CharacterRecord{});
  }
}

TEST_F(RaceClassMenuTest, RaceAndClassScreensComeBackToAFreshMenu) {
  headless.type("1527");  // race 5 (half-elf), then class 7 (illusionist): a warning
  headless.type("3");
  ASSERT_TRUE(run(raceClassMenu).returned);
  EXPECT_EQ(record.race, "HALF-ELF");
  EXPECT_EQ(record.characterClass, "ILLUSIONIST");
  // The five waits are menu, races, menu, classes, menu. The first four take the keys 1, 5, 2 and
  // 7, and the last one takes the 3 that leaves.
  ASSERT_EQ(headless.waits.size(), 5u);
  EXPECT_TRUE(screenShows(headless.waits[1], raceRows));
  EXPECT_TRUE(screenShows(headless.waits[2], raceClassRows));
  EXPECT_TRUE(screenShows(headless.waits[3], classRows));
  // The illusionist warning was printed on the classes screen, so exact menu rows here also show
  // that the menu cleared it before drawing itself.
  EXPECT_TRUE(screenShows(headless.waits[4], raceClassRows));
  EXPECT_TRUE(cursorAt(headless.waits[4], 8, 1));
}

TEST_F(RaceClassMenuTest, RaceKeysStoreTheSingularTextAndNeverTouchTheClass) {
  // In key order, so key 6 is compared with stored[5], "HALFLING".
  const char* const stored[] = {"HUMAN", "DWARF", "ELF", "GNOME", "HALF-ELF", "HALFLING"};
  for (int key = 1; key <= 6; ++key) {
    reset();
    record.characterClass = "PALADIN";
    headless.type(std::to_string(key));
    ASSERT_TRUE(run(raceMenu).returned);
    EXPECT_EQ(record.race, stored[key - 1]);
    EXPECT_EQ(record.characterClass, "PALADIN");
    EXPECT_TRUE(headless.pauses.empty());
    // The races screen neither clears nor prints after a choice, so its rows are still there when
    // it returns.
    EXPECT_TRUE(screenShows(console.screen, raceRows)) << "nothing printed";
  }
}

TEST_F(RaceClassMenuTest, SevenLeavesTheRaceAsItWas) {
  // "orc" is not on offer: leaving must keep even a text the menu could not have stored.
  for (const char* race : {"", "ELF", "orc"}) {
    reset();
    record.race = race;
    headless.type("7");
    ASSERT_TRUE(run(raceMenu).returned);
    EXPECT_EQ(record.race, race);
  }
}

TEST_F(RaceClassMenuTest, StrayKeysWaitAgainOnTheReturnLine) {
  struct Case {
    const char* screenName;
    void (*screen)();
    std::vector<std::string> rows;
    // Digits that mean nothing on the screen in question. Races use 1 to 7 and classes 1 to 9,
    // return key included, which leaves 0, 8 and 9 for the first and only 0 for the second.
    std::vector<KeyText> strayDigits;
    // The return line comes after the title, an empty line and the choices: 3 + 6 = 9 for the
    // races, 3 + 8 = 11 for the classes.
    int row;
  };
  const Case cases[] = {
      {"races", raceMenu, raceRows, {"0", "8", "9"}, 9},
      {"classes", classMenu, classRows, {"0"}, 11},
  };
  for (const Case& c : cases) {
    reset();
    std::vector<KeyText> keys = c.strayDigits;
    keys.insert(keys.end(), nonDigitKeys.begin(), nonDigitKeys.end());
    for (const KeyText& key : keys) headless.press(key);
    // No key here leaves the screen, so the run can end only when the script has no more keys, not
    // by the screen returning.
    EXPECT_TRUE(run(c.screen).keysExhausted) << c.screenName;
    // One wait for each stray key and a last one that finds no key left.
    ASSERT_EQ(headless.waits.size(), keys.size() + 1) << c.screenName;
    for (const Screen& screen : headless.waits) {
      EXPECT_TRUE(screenShows(screen, c.rows)) << c.screenName;
      EXPECT_TRUE(cursorAt(screen, c.row, 7)) << c.screenName;
    }
    EXPECT_EQ(record, CharacterRecord{}) << c.screenName;
  }
}

TEST_F(RaceClassMenuTest, NineOnTheClassesScreenLeavesTheClass) {
  record.characterClass = "DRUID";
  headless.type("9");
  ASSERT_TRUE(run(classMenu).returned);
  EXPECT_EQ(record.characterClass, "DRUID");
  EXPECT_TRUE(headless.pauses.empty());
}

// Row 11 once a warning is printed over the return line from column 7:
// what the warning does not cover stays.
std::string rowWithWarning(const std::string& warning) {
  std::string row = "9) RETURN TO RACE/CLASS MENU";
  // The return line has 28 characters and the first 6 stay. "S CANOT BE RANGERS" has 18, reaches
  // column 24 and leaves "MENU" visible; "DWARFS CANOT BE RANGERS" has 23, so the row must grow to
  // 29 before the replacement.
  row.resize(std::max(row.size(), 6 + warning.size()), ' ');
  row.replace(6, warning.size(), warning);
  return row;
}

TEST_F(RaceClassMenuTest, RestrictionTableOverEveryRaceAndClass) {
  // The six races on offer, then an empty race and one that no table lists. The last two show what
  // a rule does with a race it does not know: rangers warn for both, clerics for neither.
  const std::vector<std::string> races = {"HUMAN", "DWARF", "ELF", "GNOME", "HALF-ELF", "HALFLING", "", "ORC"};
  struct ClassCase {
    int key;
    bool namesRace;  // the warning starts with the race text
    const char* stored;
    // One letter per race above: w warns, - does not.
    const char* warns;
    const char* fixedText;
  };
  const ClassCase classes[] = {
      {1, false, "FIGHTER", "--------", ""},
      {2, false, "PALADIN", "-wwwwwww", "ONLY HUMANS CAN BE PALADINS"},
      {3, true, "RANGER", "-w-w-www", "S CANOT BE RANGERS"},
      {4, true, "CLERIC", "-----w--", "S CAN'T BE CLERICS"},
      {5, true, "DRUID", "-w-w-www", "S CAN'T BE DRUIDS"},
      {6, true, "MAGIC-USER", "-w-w-www", "S CAN'T BE MAGIC-USERS"},
      {7, true, "ILLUSIONIST", "-ww-wwww", "S CAN'T BE ILLUSIONISTS"},
      {8, false, "THIEF", "--------", ""},
  };
  for (const ClassCase& c : classes) {
    for (std::size_t r = 0; r < races.size(); ++r) {
      reset();
      record.race = races[r];
      // A value unlike the default, so that the comparison with `expected` would notice a class
      // choice that reset other fields.
      record.level = 4;
      headless.type(std::to_string(c.key));
      ASSERT_TRUE(run(classMenu).returned);
      std::string label = std::string(c.stored) + " / \"" + races[r] + "\"";
      CharacterRecord expected;
      expected.race = races[r];
      expected.level = 4;
      expected.characterClass = c.stored;
      // Compared before the warning is looked at, since the class must be stored whether or not
      // the race is accepted.
      EXPECT_EQ(record, expected) << label;
      if (c.warns[r] == '-') {
        EXPECT_TRUE(headless.pauses.empty()) << label;
        EXPECT_TRUE(screenShows(console.screen, classRows)) << label;
        continue;
      }
      ASSERT_EQ(headless.pauses.size(), 1u) << label;
      EXPECT_EQ(headless.pauses[0].steps, 2500) << label;
      const Screen& shown = headless.pauses[0].screen;
      // With an empty race nothing comes before the fixed text, so the warning then starts with
      // the bare "S".
      std::string warning = (c.namesRace ? races[r] : "") + c.fixedText;
      std::vector<std::string> rows = classRows;
      // Index 10 is screen row 11, the return line where the cursor stood when the key was read.
      rows[10] = rowWithWarning(warning);
      EXPECT_TRUE(screenShows(shown, rows)) << label;
      // The warning ends its line, which puts the cursor at the start of the next row during the
      // pause.
      EXPECT_TRUE(cursorAt(shown, 12, 1)) << label;
    }
  }
}

TEST_F(RaceClassMenuTest, WarningRowsAsTheyRead) {
  struct Case {
    const char* race;
    const char* key;
    const char* row11;
  };
  const Case cases[] = {
      {"DWARF", "3", "9) RETDWARFS CANOT BE RANGERS"},
      {"", "3", "9) RETS CANOT BE RANGERSMENU"},
      {"HALFLING", "4", "9) RETHALFLINGS CAN'T BE CLERICS"},
      {"ELF", "7", "9) RETELFS CAN'T BE ILLUSIONISTS"},
      {"GNOME", "5", "9) RETGNOMES CAN'T BE DRUIDS"},
      {"ELF", "2", "9) RETONLY HUMANS CAN BE PALADINS"},
  };
  for (const Case& c : cases) {
    reset();
    record.race = c.race;
    headless.type(c.key);
    ASSERT_TRUE(run(classMenu).returned);
    ASSERT_EQ(headless.pauses.size(), 1u) << c.row11;
    EXPECT_EQ(rowTrimmed(headless.pauses[0].screen, 11), c.row11);
    // Column 7 holds the first character of the warning.
    EXPECT_EQ(cellColor(headless.pauses[0].screen, 11, 7), 7) << "in the colour of the moment";
  }
}

TEST_F(RaceClassMenuTest, KeyTypedDuringTheWarningIsReadByTheNextMenu) {
  // Paladin without a race warns; the "1" after it picks the race screen
  // of the menu that follows, then "3" (elf) and "3" to leave.
  headless.type("22133");
  ASSERT_TRUE(run(raceClassMenu).returned);
  EXPECT_EQ(record.characterClass, "PALADIN");
  EXPECT_EQ(record.race, "ELF");
  ASSERT_EQ(headless.pauses.size(), 1u);
  // Menu, classes, menu, races, menu. The pause reads no key and adds no wait, so the third wait
  // already belongs to the menu after the warning.
  EXPECT_EQ(headless.waits.size(), 5u);
  EXPECT_TRUE(screenShows(headless.waits[2], raceClassRows));
}

}  // namespace
