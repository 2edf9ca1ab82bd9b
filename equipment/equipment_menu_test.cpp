/*
 * Runs the equipment, weapon and armour screens against a headless console and checks what they
 * leave behind. Keys are queued first, run() then plays a screen until it returns or the keys are
 * used up, and the test compares the recorded screens in headless.waits and the shared record with
 * what it expects. Both pile up from run to run, so the looping tests call reset() before each
 * case and only then prepare the record and the keys.
 */
#include "equipment/equipment_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equipment/equipment_choices.h"
#include "equipment/equipment_selection.h"
#include "shell/character_record.h"
#include "shell/keys.h"
#include "testing/screen_expectations.h"
#include "testing/screen_testing.h"

namespace {

class EquipmentMenuTest : public ScreenTest {};

// Keys that are no digit at all.
const std::vector<KeyText> nonDigitKeys = {"a", " ", "\r", "\x1b", "&", extendedKey(59), extendedKey(72)};

TEST_F(EquipmentMenuTest, EachScreenWaitsAtTheStartOfTheRowUnderItsLastLine) {
  headless.type("1");
  (void)run(equipmentMenu);
  headless.type("2");
  (void)run(equipmentMenu);
  // Each run waits twice, once on the equipment menu and once on the screen its key opens, and
  // nothing is reset between the runs. Index 2, the equipment menu of the second run, is therefore
  // not looked at.
  ASSERT_EQ(headless.waits.size(), 4u);
  EXPECT_TRUE(screenShows(headless.waits[0], equipmentRows));
  EXPECT_TRUE(cursorAt(headless.waits[0], 4, 1));
  EXPECT_TRUE(screenShows(headless.waits[1], weaponRows));
  EXPECT_TRUE(cursorAt(headless.waits[1], 12, 1));
  EXPECT_TRUE(screenShows(headless.waits[3], armorRows));
  // The title, the blank line and five armours fill seven rows, so the cursor waits on row 8.
  EXPECT_TRUE(cursorAt(headless.waits[3], 8, 1));
  for (const Screen& screen : headless.waits) EXPECT_EQ(cellColor(screen, 1, 1), 7) << "no colour of its own";
}

TEST_F(EquipmentMenuTest, KeysThatChooseNothingRedrawTheSameScreen) {
  struct Case {
    const char* screenName;
    void (*screen)();
    std::vector<std::string> rows;
    // The digits this screen does not offer. For the weapons only 0 is left, because 1 to 9 all
    // choose.
    std::vector<KeyText> strayDigits;
  };
  const Case cases[] = {
      {"equipment", equipmentMenu, equipmentRows, {"0", "4", "5", "6", "7", "8", "9"}},
      {"weapons", weaponMenu, weaponRows, {"0"}},
      {"armour", armorMenu, armorRows, {"0", "6", "7", "8", "9"}},
  };
  for (const Case& c : cases) {
    reset();
    std::vector<KeyText> keys = c.strayDigits;
    keys.insert(keys.end(), nonDigitKeys.begin(), nonDigitKeys.end());
    for (const KeyText& key : keys) headless.press(key);
    RunResult result = run(c.screen);
    EXPECT_TRUE(result.keysExhausted) << c.screenName << ": no stray key leaves";
    // One wait for each key, and a last one that finds no key left: the weapon screen gets 1 + 7
    // keys and waits 9 times.
    ASSERT_EQ(headless.waits.size(), keys.size() + 1) << c.screenName;
    for (const Screen& screen : headless.waits) EXPECT_TRUE(screenShows(screen, c.rows)) << c.screenName;
    EXPECT_EQ(record, CharacterRecord{}) << c.screenName;
  }
}

TEST_F(EquipmentMenuTest, EveryWeaponKeyStoresItsNameAndNothingElse) {
  for (const WeaponChoice& weapon : weaponChoices) {
    reset();
    // Armour is set beforehand so that a weapon choice that clears or changes it is noticed.
    record.armorName = "RING MAIL";
    record.armorClass = 7;
    headless.type(std::to_string(weapon.key));
    ASSERT_TRUE(run(weaponMenu).returned);
    CharacterRecord expected;
    expected.weaponName = weapon.weaponName;
    expected.armorName = "RING MAIL";
    expected.armorClass = 7;
    EXPECT_EQ(record, expected) << weapon.menuLine;
  }
}

TEST_F(EquipmentMenuTest, EveryArmourKeyStoresNameAndClassAndLeavesTheWeapon) {
  struct Expected {
    const char* name;
    Number armorClass;
  };
  const Expected expected[] = {{"LEATHER", 8}, {"CHAIN MAIL", 5}, {"RING MAIL", 7}, {"PARTIAL PLATE MAIL", 3},
                               {"FULL PLATE MAIL", 1}};
  for (int key = 1; key <= 5; ++key) {
    reset();
    record.weaponName = "DAGGER";
    headless.type(std::to_string(key));
    ASSERT_TRUE(run(armorMenu).returned);
    EXPECT_EQ(record.armorName, expected[key - 1].name);
    EXPECT_EQ(record.armorClass, expected[key - 1].armorClass);
    EXPECT_EQ(record.weaponName, "DAGGER");
  }
}

TEST_F(EquipmentMenuTest, KeyRunsThroughTheMenuLoop) {
  struct Case {
    const char* keys;
    const char* weapon;
    const char* armor;
    Number armorClass;
    // One wait for each key read. "16223" waits on the equipment, weapon, equipment, armour and
    // equipment screens, which makes 5.
    std::size_t waits;
  };
  const Case cases[] = {
      {"3", "", "", 0, 1},                        // leaves with nothing chosen
      {"163", "LONGSWORD", "", 0, 3},             // back on the equipment menu after a weapon
      {"16223", "LONGSWORD", "CHAIN MAIL", 5, 5}, // the typical run
      {"24213", "", "LEATHER", 8, 5},             // the second armour replaces the first
      {"1a093", "TWO-HANDED SWORD", "", 0, 5},    // stray keys on the weapon screen redraw it
      {"133", "WAR HAMMER", "", 0, 3},            // a choice made with key 3 does not leave the menu
      {"233", "", "RING MAIL", 7, 3},
  };
  for (const Case& c : cases) {
    reset();
    headless.type(c.keys);
    ASSERT_TRUE(run(equipmentMenu).returned) << c.keys;
    EXPECT_EQ(record.weaponName, c.weapon) << c.keys;
    EXPECT_EQ(record.armorName, c.armor) << c.keys;
    EXPECT_EQ(record.armorClass, c.armorClass) << c.keys;
    EXPECT_EQ(headless.waits.size(), c.waits) << c.keys;
    // The key 3 that leaves must have been read by the equipment menu, not by a screen below it.
    EXPECT_TRUE(screenShows(headless.waits.back(), equipmentRows)) << c.keys;
  }
}

}  // namespace
