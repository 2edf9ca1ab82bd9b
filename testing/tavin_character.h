// TAVIN, the example character of the file format, and the 104 bytes of
// his character file (files/testdata/TAVIN.PLR holds the same bytes).
#pragma once

#include <string_view>

#include "shell/character_record.h"

inline CharacterRecord tavinCharacter() {
  return {.name = "TAVIN", .race = "HALF-ELF", .characterClass = "RANGER", .strength = 18,
          .exceptionalStrength = 76, .intelligence = 12, .wisdom = 9, .dexterity = 15, .constitution = 16,
          .charisma = 8, .level = 3, .hitPoints = 27, .armorClass = 5, .armorName = "CHAIN MAIL",
          .weaponName = "LONGSWORD"};
}

inline constexpr std::string_view tavinFileBytes =
    "TAVIN\r\n 18 \r\n 12 \r\n 9 \r\n 15 \r\n 16 \r\n 8 \r\n 27 \r\nCHAIN MAIL\r\nLONGSWORD\r\nHALF-ELF\r\nRANGER\r\n"
    " 5 \r\n 76 \r\n 3 \r\n";
