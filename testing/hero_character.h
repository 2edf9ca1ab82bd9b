// HERO, a human fighter with an exceptional strength: the character of
// the printed-sheet tests (his sheet is heroSheetLines in
// testing/expected_screens.h).
#pragma once

#include "shell/character_record.h"

inline CharacterRecord heroCharacter() {
  return {.name = "HERO", .race = "HUMAN", .characterClass = "FIGHTER", .strength = 18, .exceptionalStrength = 50,
          .intelligence = 9, .wisdom = 10, .dexterity = 13, .constitution = 17, .charisma = 8, .level = 3,
          .hitPoints = 22, .armorClass = 5, .armorName = "CHAIN MAIL", .weaponName = "LONGSWORD"};
}
