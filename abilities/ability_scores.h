// The six ability scores as the by-hand menu lists them. "INTELEGENCE" is
// the program's own spelling on these screens and stays.
#pragma once

#include <array>
#include <string_view>

#include "shell/character_record.h"

struct ScoreEntry {
  int key;
  std::string_view menuLine;
  std::string_view title;
  Number CharacterRecord::*field;
  bool isStrength;  // strength alone asks for the exceptional strength
};

extern const std::array<ScoreEntry, 6> scoreEntries;
