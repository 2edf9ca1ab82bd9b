// What the program shows, prints and reports, written down once for every
// kind of test: the unit tests hold it against the headless console, the
// end-to-end tests against a real terminal, the system tests against what
// reached the print spooler or standard output, the benchmarks draw it.
// Screen rows are given without their trailing blanks, from row 1; every
// row after the last one given is blank. Printed lines are given without
// their CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

using ScreenRows = std::vector<std::string>;

// ---- Menus ---------------------------------------------------------------

inline const ScreenRows mainMenuRows = {
    "MAIN MENU",          "",
    "1) ABILITY SCORE",   "2) RACE, CLASS",
    "3) LEVEL, HIT POINTS", "4) WEAPONS & ARMOR",
    "5) DISPLAY CHARACTER", "6) PRINT CHARACTER",
    "7) LOAD/SAVE CHARACTER", "8) QUIT",
    "",                   "WHICH:",
};

inline const ScreenRows abilityChoiceRows = {"1) INPUT YOUR OWN ATRIBUTES", "2) RANDOM GENERATE ATRIBUTES"};

inline const ScreenRows ownScoresRows = {
    "",          "1) STRENGTH",     "2) INTELEGENCE", "3) WISDOM", "4) DEXTERITY", "5) CONSTITUTION",
    "6) CHARISMA", "7) RETURN TO MAIN MENU", "",         "CHOSE:",
};

inline const ScreenRows raceClassRows = {"RACE, CLASS MENU", "", "1) RACE", "2) CLASS", "3) RETURN TO MAIN MENU", "",
                                         "WHICH:"};

inline const ScreenRows raceRows = {
    "RACES",    "",           "1) HUMAN",     "2) DWARF",
    "3) ELF",   "4) GNOME",   "5) HALF-ELF",  "6) HALFLINGS",
    "7) RETURN TO RACE/CLASS MENU", "", "WHICH:",
};

inline const ScreenRows classRows = {
    "CLASSES",        "",         "1) FIGHTER", "2) PALADIN", "3) RANGER", "4) CLERIC", "5) DRUID",
    "6) MAGIC-USER",  "7) ILLUSIONIST", "8) THIEF", "9) RETURN TO RACE/CLASS MENU", "", "WHICH:",
};

inline const ScreenRows equipmentRows = {"1) WEAPONS", "2) ARMOR", "3) RETURN TO MAIN MENU"};

inline const ScreenRows weaponRows = {
    "WEAPONS SELECTION", "",         "1) MACE",        "2) BATTLE AXE",    "3) WAR HAMMER",       "4) DAGGER",
    "5) SHORT SWORD",    "6) LONGSWORD", "7) BROADSWORD", "8) BASTARD SWORD", "9) TWO-HANDED SWORD",
};

inline const ScreenRows armorRows = {"ARMOR SELECTION", "", "1) LEATHER", "2) CHAIN MAIL", "3) RING MAIL",
                                     "4) PARTIAL PLATE MAIL", "5) FULL PLATE MAIL"};

inline const ScreenRows loadSaveRows = {"1) SAVE CHARACTER", "2) LOAD CHARACTER", "3) RETURN TO MAIN MENU", "",
                                        "WHICH:"};

// ---- The sheet on the screen ---------------------------------------------

// TAVIN (testing/tavin_character.h) as the sheet shows him, waiting for
// the Enter under the last row.
inline const ScreenRows tavinSheetRows = {
    "THIS IS YOUR CHARARTER",
    "TAVIN",
    "STRENGTH 18 / 76                       RACE HALF-ELF",
    "INTELLEGENCE 12                   CLASS RANGER",
    "WISDOM 9                         AC= 5",
    "DEXTERITY 15",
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
};

// ---- Printed sheets ------------------------------------------------------

// The sheet of the record as it is at start: no name, zeros, empty texts.
inline const std::vector<std::string> startUpSheetLines = {
    "",
    "RACE ",
    "CLASS ",
    "AC=  0 ",
    "STRENGTH 0  ",
    "INTELLEGENCE 0 ",
    "WISDOM 0 ",
    "DEXTERITY 0 ",
    "CONSTITIUTION 0 ",
    "CHARISMA 0 ",
    "",
    "LEVEL 0 HIT POINTS 0 ",
    "ARMOR: ",
    "WEAPON: ",
};

// The sheet of HERO (testing/hero_character.h).
inline const std::vector<std::string> heroSheetLines = {
    "HERO",
    "RACE HUMAN",
    "CLASS FIGHTER",
    "AC=  5 ",
    "STRENGTH 18 / 50  ",
    "INTELLEGENCE 9 ",
    "WISDOM 10 ",
    "DEXTERITY 13 ",
    "CONSTITIUTION 17 ",
    "CHARISMA 8 ",
    "",
    "LEVEL 3 HIT POINTS 22 ",
    "ARMOR: CHAIN MAIL",
    "WEAPON: LONGSWORD",
};

// TAVIN's printed sheet.
inline const std::vector<std::string> tavinSheetLines = {
    "TAVIN",
    "RACE HALF-ELF",
    "CLASS RANGER",
    "AC=  5 ",
    "STRENGTH 18 / 76  ",
    "INTELLEGENCE 12 ",
    "WISDOM 9 ",
    "DEXTERITY 15 ",
    "CONSTITIUTION 16 ",
    "CHARISMA 8 ",
    "",
    "LEVEL 3 HIT POINTS 27 ",
    "ARMOR: CHAIN MAIL",
    "WEAPON: LONGSWORD",
};

// The bytes the printer gets for these lines: each ended with CR LF.
inline std::string printedBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// ---- The report that ends a run ------------------------------------------

// The report line of a message and a call site address ("7000:0040").
inline std::string reportText(std::string_view message, std::string_view address) {
  return std::string(message) + " in module QUARTOK  at address " + std::string(address);
}

// The same report as redirected standard output gets it.
inline std::string redirectedReport(std::string_view message, std::string_view address) {
  return "\r\n" + reportText(message, address) + "\r\n";
}

inline constexpr std::string_view hitAnyKeyLine = "Hit any key to return to system";
