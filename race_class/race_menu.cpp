/*
 * Stores the race of the choice taken in the menu; a null result from chooseFromMenu leaves the
 * record untouched.
 */
#include "race_class/race_menu.h"

#include "race_class/choice_menu.h"
#include "race_class/race_choices.h"
#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/keys.h"

namespace {

constexpr int returnKey = 7;

}  // namespace

void raceMenu() {
  if (const RaceChoice* choice = chooseFromMenu("RACES", raceChoices, "7) RETURN TO RACE/CLASS MENU", returnKey)) {
    record.race = choice->race;
  }
}
