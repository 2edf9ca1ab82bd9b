/*
 * Builds the paper sheet in one routine that writes to any PrinterLines, so the printer and the
 * in-memory copy get the same text and the same wrapping. Printing runs in a fixed order: empty
 * screen, sheet, end of the job, and only then the prompt.
 */
#include "sheet/printed_sheet.h"

#include <string_view>

#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "shell/line_entry.h"
#include "sheet/printer.h"

namespace {

// The label needs no blank at its end, because the number brings one on each side: "WISDOM" and 10
// give "WISDOM 10 ".
void printAbility(PrinterLines& sheet, std::string_view label, Number score) {
  printText(sheet, label);
  printNumber(sheet, score);
  endLine(sheet);
}

// Adds no blank between the two, so labels bring their own and the name passes an empty one.
void printLabelled(PrinterLines& sheet, std::string_view label, std::string_view text) {
  printText(sheet, label);
  printText(sheet, text);
  endLine(sheet);
}

// The sheet's fourteen lines.
void printSheet(PrinterLines& sheet, const CharacterRecord& character) {
  printLabelled(sheet, "", character.name);
  printLabelled(sheet, "RACE ", character.race);
  printLabelled(sheet, "CLASS ", character.characterClass);
  // A blank after "=" and then the number's own sign position.
  printText(sheet, "AC= ");
  printNumber(sheet, character.armorClass);
  endLine(sheet);
  printText(sheet, "STRENGTH");
  printNumber(sheet, character.strength);
  if (character.strength == 18) {
    printText(sheet, "/");
    printNumber(sheet, character.exceptionalStrength);
  }
  // Comes on top of the number's own blank, so the line ends in two: "STRENGTH 15  ".
  printText(sheet, " ");
  endLine(sheet);
  // The misspellings are those of the printed sheet and stay.
  printAbility(sheet, "INTELLEGENCE", character.intelligence);
  printAbility(sheet, "WISDOM", character.wisdom);
  printAbility(sheet, "DEXTERITY", character.dexterity);
  printAbility(sheet, "CONSTITIUTION", character.constitution);
  printAbility(sheet, "CHARISMA", character.charisma);
  // The empty line between the abilities and the level.
  endLine(sheet);
  printText(sheet, "LEVEL");
  printNumber(sheet, character.level);
  printText(sheet, "HIT POINTS");
  printNumber(sheet, character.hitPoints);
  endLine(sheet);
  printLabelled(sheet, "ARMOR: ", character.armorName);
  printLabelled(sheet, "WEAPON: ", character.weaponName);
}

}  // namespace

std::string printedSheetBytes(const CharacterRecord& character) {
  PrintedBytes bytes;
  printSheet(bytes, character);
  return bytes.bytes;
}

void printCharacterSheet() {
  clearScreen();
  presentScreen();  // the screen stays empty while the sheet is sent

  printSheet(printer, record);
  // Finished before the prompt appears, so a failure here ends the run without inviting the user
  // back to the menu.
  printer.finishJob();

  printLine("TO RETURN TO MAIN MENU, PRESS RETURN");
  (void)inputText();
}
