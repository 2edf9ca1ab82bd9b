/*
 * Lists the classes with their race rules and decides whether a race text meets a class's rule.
 * The class menu draws its lines and matches keys from the same table, then asks acceptsRace
 * whether to print the entry's warning.
 */
#include "race_class/class_choices.h"

#include <algorithm>

namespace {

// The table's spans point into these arrays, so the arrays must last as long as the table.
constexpr std::string_view humans[] = {"HUMAN"};
constexpr std::string_view humansAndElves[] = {"HUMAN", "ELF", "HALF-ELF"};
constexpr std::string_view halflings[] = {"HALFLING"};
constexpr std::string_view humansAndGnomes[] = {"HUMAN", "GNOME"};

}  // namespace

// "CANOT" in the ranger's warning is the program's own spelling and stays.
const std::array<ClassChoice, 8> classChoices = {{
    {1, "1) FIGHTER", "FIGHTER", RaceRule::everyRace, {}, "", false},
    {2, "2) PALADIN", "PALADIN", RaceRule::listedOnly, humans, "ONLY HUMANS CAN BE PALADINS", false},
    {3, "3) RANGER", "RANGER", RaceRule::listedOnly, humansAndElves, "S CANOT BE RANGERS", true},
    {4, "4) CLERIC", "CLERIC", RaceRule::allButListed, halflings, "S CAN'T BE CLERICS", true},
    {5, "5) DRUID", "DRUID", RaceRule::listedOnly, humansAndElves, "S CAN'T BE DRUIDS", true},
    {6, "6) MAGIC-USER", "MAGIC-USER", RaceRule::listedOnly, humansAndElves, "S CAN'T BE MAGIC-USERS", true},
    {7, "7) ILLUSIONIST", "ILLUSIONIST", RaceRule::listedOnly, humansAndGnomes, "S CAN'T BE ILLUSIONISTS", true},
    {8, "8) THIEF", "THIEF", RaceRule::everyRace, {}, "", false},
}};

// HALFLING is in the cleric's list and is turned down by allButListed; ORC is in no list, so
// clerics accept it and rangers do not.
bool acceptsRace(const ClassChoice& choice, std::string_view race) {
  bool listed = std::find(choice.races.begin(), choice.races.end(), race) != choice.races.end();
  switch (choice.rule) {
    case RaceRule::everyRace:
      return true;
    case RaceRule::listedOnly:
      return listed;
    case RaceRule::allButListed:
      return !listed;
  }
  return true;
}
