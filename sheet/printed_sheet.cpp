/*
 * Sends the character sheet from the shared record to the printer as one job, then prompts on the
 * screen and waits for a line. Calls that are given the printer write to paper, those without it
 * to the screen. finishJob has to come before the prompt, so that the sheet is handed over before
 * the user is asked to go on.
 */
#include "sheet/printed_sheet.h"

#include <string_view>

#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "shell/line_entry.h"
#include "sheet/printer.h"

namespace {

void printAbility(std::string_view label, Number score) {
  printText(printer, label);
  printNumber(printer, score);
  endLine(printer);
}

void printLabelled(std::string_view label, std::string_view text) {
  printText(printer, label);
  printText(printer, text);
  endLine(printer);
}

}  // namespace

void printCharacterSheet() {
  clearScreen();
  presentScreen();  // the screen stays empty while the sheet is sent

  // An empty name is not asked for here and still takes its line.
  printLabelled("", record.name);
  printLabelled("RACE ", record.race);
  printLabelled("CLASS ", record.characterClass);
  // A blank after "=" and then the number's own sign position.
  printText(printer, "AC= ");
  printNumber(printer, record.armorClass);
  endLine(printer);
  printText(printer, "STRENGTH");
  printNumber(printer, record.strength);
  if (record.strength == 18) {
    printText(printer, "/");
    printNumber(printer, record.exceptionalStrength);
  }
  // This blank follows the number's own trailing one, so strength 15 gives "STRENGTH 15" and two
  // blanks.
  printText(printer, " ");
  endLine(printer);
  // The misspellings are those of the printed sheet and stay.
  printAbility("INTELLEGENCE", record.intelligence);
  printAbility("WISDOM", record.wisdom);
  printAbility("DEXTERITY", record.dexterity);
  printAbility("CONSTITIUTION", record.constitution);
  printAbility("CHARISMA", record.charisma);
  endLine(printer);
  printText(printer, "LEVEL");
  printNumber(printer, record.level);
  printText(printer, "HIT POINTS");
  printNumber(printer, record.hitPoints);
  endLine(printer);
  printLabelled("ARMOR: ", record.armorName);
  printLabelled("WEAPON: ", record.weaponName);
  printer.finishJob();

  printLine("TO RETURN TO MAIN MENU, PRESS RETURN");
  (void)inputText();
}
