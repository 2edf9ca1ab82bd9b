/*
 * Checks the sheet row by row as it stood while waiting for the closing Enter. Tests fill the
 * shared `record`, queue any keys the name question needs, and let shownSheet add the final Enter
 * and run the screen. Exact columns matter as well as texts, since the labels on the right shift
 * with the width of the numbers before them.
 */
#include "sheet/character_sheet_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/character_record.h"
#include "shell/console.h"
#include "testing/screen_testing.h"

namespace {

class CharacterSheetTest : public ScreenTest {
 protected:
  // Shows the sheet, pressing Enter at the end, and gives the screen as it
  // was while the sheet waited for that Enter.
  Screen shownSheet() {
    // Queued behind whatever the test has typed already, so a name question takes the earlier keys
    // and this Enter is left for the end of the sheet.
    headless.type("\r");
    RunResult result = run(showCharacterSheet);
    EXPECT_TRUE(result.returned);
    EXPECT_FALSE(headless.waits.empty());
    // The waits add up over calls, and the last one is the closing prompt. The checks above do not
    // stop the function, so an empty list needs a value of its own instead of a call to back().
    return headless.waits.empty() ? Screen{} : headless.waits.back();
  }

  void expectRows(const Screen& screen, const std::vector<std::string>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rowTrimmed(screen, static_cast<int>(i) + 1), rows[i]) << "row " << i + 1;
    }
    // The rows below the list must be blank down to row 25, so the list has to describe the whole
    // screen and not just its top.
    for (int row = static_cast<int>(rows.size()) + 1; row <= 25; ++row) EXPECT_EQ(rowTrimmed(screen, row), "") << row;
  }
};

// Strength stays below 18, so the plain sheet has no second score. Each field that the sheet shows
// gets a value of its own, which would expose two items printed in each other's place.
void setExampleCharacter() {
  record.name = "TAVIN";
  record.strength = 15;
  record.intelligence = 12;
  record.wisdom = 10;
  record.dexterity = 9;
  record.constitution = 16;
  record.charisma = 8;
  record.hitPoints = 27;
  record.level = 3;
  record.armorClass = 5;
  record.race = "HUMAN";
  record.characterClass = "FIGHTER";
  record.armorName = "CHAIN MAIL";
  record.weaponName = "LONGSWORD";
}

TEST_F(CharacterSheetTest, ShowsTheSixteenRowsWithLabelsFollowingTheirItems) {
  setExampleCharacter();
  setColor(15);
  Screen screen = shownSheet();
  expectRows(screen, {
                         "THIS IS YOUR CHARARTER",
                         "TAVIN",
                         "STRENGTH 15                       RACE HUMAN",
                         "INTELLEGENCE 12                   CLASS FIGHTER",
                         "WISDOM 10                         AC= 5",
                         "DEXTERITY 9",
                         "CONSTITUTION 16",
                         "CHARISMA 8",
                         "HIT POINTS 27",
                         "LEVEL 3",
                         "",
                         "ARMOR: CHAIN MAIL",
                         "WEAPON: LONGSWORD",
                         "",
                         "PRESS RETURN TO CONTINUE",
                         "?",
                     });
  // Index 34 is column 35. The label has 8 characters, the number 4 with its blanks (" 15 "), and
  // 22 blanks follow: 34 in all. The two rows below reach the same column with 12 + 4 + 18 and 6 +
  // 4 + 24.
  EXPECT_EQ(rowText(screen, 3).substr(34, 5), "RACE ");
  EXPECT_EQ(rowText(screen, 4).substr(34, 6), "CLASS ");
  EXPECT_EQ(rowText(screen, 5).substr(34, 6), "AC= 5 ");
  EXPECT_EQ(screen.cursorRow, 16);
  // The line entry shows "? " first, so typing starts in column 3.
  EXPECT_EQ(screen.cursorColumn, 3);
  EXPECT_EQ(cellColor(screen, 3, 1), 15);  // in the colour the main menu set
  EXPECT_EQ(headless.waits.size(), 1u);    // nothing was asked before
}

TEST_F(CharacterSheetTest, AtStartUpAsksForTheNameThenShowsZerosAndEmptyTexts) {
  headless.type("tavin\r");
  Screen screen = shownSheet();
  ASSERT_EQ(headless.waits.size(), 7u);  // six keys of the name, then the final Enter
  // At the first wait the question stands alone on the screen; no part of the sheet has been
  // drawn.
  expectRows(headless.waits[0], {"INPUT NAME OF CHARACTER", "?"});
  EXPECT_EQ(record.name, "tavin");
  expectRows(screen, {"THIS IS YOUR CHARARTER", "tavin", "STRENGTH 0                       RACE",
                      "INTELLEGENCE 0                   CLASS", "WISDOM 0                         AC= 0", "DEXTERITY 0",
                      "CONSTITUTION 0", "CHARISMA 0", "HIT POINTS 0", "LEVEL 0", "", "ARMOR:", "WEAPON:", "",
                      "PRESS RETURN TO CONTINUE", "?"});
  EXPECT_EQ(rowText(screen, 3).substr(33, 6), "RACE  ");  // a one-digit score moves the label left
  EXPECT_EQ(rowText(screen, 12).substr(0, 8), "ARMOR:  ");
}

TEST_F(CharacterSheetTest, AnEmptyNameIsAskedForAgainNextTime) {
  // This Enter answers the name question with nothing, and the one from shownSheet then closes the
  // sheet.
  headless.type("\r");
  (void)shownSheet();
  EXPECT_EQ(record.name, "");
  // The row of the empty name is kept, so the rows below do not move up.
  EXPECT_EQ(rowTrimmed(headless.waits.back(), 2), "");
  // The check after the second sheet looks at the first wait, which must be that of the new
  // question.
  headless.waits.clear();
  headless.type("  SIR LANCELOT  \r");
  (void)shownSheet();
  EXPECT_EQ(rowTrimmed(headless.waits[0], 1), "INPUT NAME OF CHARACTER");
  // The blanks at both ends of the entry are dropped; the one inside the name stays.
  EXPECT_EQ(record.name, "SIR LANCELOT");
}

TEST_F(CharacterSheetTest, WhateverIsTypedAtTheEndIsIgnored) {
  setExampleCharacter();
  CharacterRecord before = record;
  headless.type("WHATEVER IT IS\r");
  RunResult result = run(showCharacterSheet);
  EXPECT_TRUE(result.returned);
  // The whole record is compared, so text from the closing entry would be noticed in whichever
  // field it landed.
  EXPECT_EQ(record, before);
}

TEST_F(CharacterSheetTest, ExceptionalStrengthShowsOnlyWithAStrengthOf18) {
  struct StrengthCase {
    Number strength;
    Number exceptional;
    std::string row;
    // Where "RACE" starts, counted from 1. For 18 / 50 the 8 of the label, 4 of " 18 ", 1 of the
    // slash, 4 of " 50 " and 22 blanks make 39, hence column 40. " 18.5 " takes 6, so 8 + 6 + 22 =
    // 36 gives column 37.
    int raceColumn;
  };
  const StrengthCase cases[] = {
      {18, 50, "STRENGTH 18 / 50                       RACE HUMAN", 40},
      {18, 0, "STRENGTH 18 / 0                       RACE HUMAN", 39},
      {17, 50, "STRENGTH 17                       RACE HUMAN", 35},
      {18.5f, 50, "STRENGTH 18.5                       RACE HUMAN", 37},
  };
  for (const StrengthCase& c : cases) {
    setExampleCharacter();
    record.strength = c.strength;
    record.exceptionalStrength = c.exceptional;
    headless.waits.clear();
    Screen screen = shownSheet();
    EXPECT_EQ(rowTrimmed(screen, 3), c.row);
    EXPECT_EQ(rowText(screen, 3).substr(static_cast<std::size_t>(c.raceColumn) - 1, 4), "RACE") << c.row;
  }
}

TEST_F(CharacterSheetTest, LongTextsWrapAndMoveTheLaterRowsDown) {
  struct LongCase {
    std::size_t nameLength;
    // Rows the name takes beyond its first, (length - 1) / 80: 80 characters give 0, 81 give 1 and
    // 161 give 2.
    int rowsAdded;
  };
  // A name filling row 2 exactly ends there: the line end after column 80
  // moves down one row only.
  const LongCase cases[] = {{79, 0}, {80, 0}, {81, 1}, {100, 1}, {160, 1}, {161, 2}};
  for (const LongCase& c : cases) {
    setExampleCharacter();
    record.name = std::string(c.nameLength, 'N');
    headless.waits.clear();
    Screen screen = shownSheet();
    // Row 2 can hold no more than the first 80 characters; the rest shows only in how far the
    // later rows have moved.
    EXPECT_EQ(rowTrimmed(screen, 2), std::string(std::min<std::size_t>(c.nameLength, 80), 'N')) << c.nameLength;
    EXPECT_EQ(rowTrimmed(screen, 3 + c.rowsAdded), "STRENGTH 15                       RACE HUMAN") << c.nameLength;
    EXPECT_EQ(rowTrimmed(screen, 15 + c.rowsAdded), "PRESS RETURN TO CONTINUE") << c.nameLength;
    EXPECT_EQ(screen.cursorRow, 16 + c.rowsAdded) << c.nameLength;
  }

  // A loaded race too long for what is left of row 3 starts a row of its own.
  setExampleCharacter();
  // The text before the race fills 34 + 5 = 39 columns and leaves 41, so 42 characters are one too
  // many. The race then moves down whole instead of being split at the edge, and the class row
  // follows on row 5.
  record.race = std::string(42, 'R');
  headless.waits.clear();
  Screen screen = shownSheet();
  EXPECT_EQ(rowTrimmed(screen, 3), "STRENGTH 15                       RACE");
  EXPECT_EQ(rowTrimmed(screen, 4), std::string(42, 'R'));
  EXPECT_EQ(rowTrimmed(screen, 5), "INTELLEGENCE 12                   CLASS FIGHTER");
}

}  // namespace
