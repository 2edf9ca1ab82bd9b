/*
 * Draws the character sheet from the shared `record`, top to bottom, and holds it until a line is
 * entered. Asking for a missing name is the only step that changes the record.
 */
#include "sheet/character_sheet_screen.h"

#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/line_entry.h"

void askCharacterName() {
  if (!record.name.empty()) return;
  printLine("INPUT NAME OF CHARACTER");
  // An empty answer is stored too: the sheet then shows an empty name row, and the next call asks
  // again.
  record.name = inputText();
  clearScreen();
}

// Labels follow the items before them, so they move with the width of the
// numbers; "CHARARTER" and "INTELLEGENCE" are the sheet's own spellings.
void showCharacterSheet() {
  // Cleared before the question so that it stands on row 1; an answer clears again, so the sheet
  // starts on row 1 either way.
  clearScreen();
  askCharacterName();
  printLine("THIS IS YOUR CHARARTER");
  printLine(record.name);

  printText("STRENGTH");
  printNumber(record.strength);
  // An exact comparison: 18.5 shows no second score, while 18 with an exceptional strength of 0
  // shows "/ 0".
  if (record.strength == 18) {
    printText("/");
    printNumber(record.exceptionalStrength);
  }
  printText("                      RACE ");
  printLine(record.race);

  printText("INTELLEGENCE");
  printNumber(record.intelligence);
  printText("                  CLASS ");
  printLine(record.characterClass);

  printText("WISDOM");
  printNumber(record.wisdom);
  printText("                        AC=");
  printNumber(record.armorClass);
  endLine();

  printText("DEXTERITY");
  printNumber(record.dexterity);
  endLine();
  printText("CONSTITUTION");
  printNumber(record.constitution);
  endLine();
  printText("CHARISMA");
  printNumber(record.charisma);
  endLine();
  printText("HIT POINTS");
  printNumber(record.hitPoints);
  endLine();
  printText("LEVEL");
  printNumber(record.level);
  endLine();
  printLine("");

  printText("ARMOR: ");
  printLine(record.armorName);
  printText("WEAPON: ");
  printLine(record.weaponName);
  printLine("");
  printLine("PRESS RETURN TO CONTINUE");
  (void)inputText();  // whatever is typed is ignored
}
