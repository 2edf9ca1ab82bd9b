// The one character the program builds, shared by every screen.
#pragma once

#include <string>

#include "shell/number.h"

struct CharacterRecord {
  std::string name;
  std::string race;
  std::string characterClass;
  Number strength = 0;
  Number exceptionalStrength = 0;
  Number intelligence = 0;
  Number wisdom = 0;
  Number dexterity = 0;
  Number constitution = 0;
  Number charisma = 0;
  Number level = 0;
  Number hitPoints = 0;
  Number armorClass = 0;
  std::string armorName;
  std::string weaponName;

  // Compares member by member, so two records match only when each text and number does. A field
  // added to the struct joins the comparison without a change here.
  bool operator==(const CharacterRecord&) const = default;
};

extern CharacterRecord record;
