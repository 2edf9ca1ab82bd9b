// The classes on offer, in menu order, with the races each accepts and the
// warning for the others. A restriction only advises: the class is stored
// whatever the race.
#pragma once

#include <array>
#include <span>
#include <string_view>

enum class RaceRule {
  everyRace,     // never warns, not even without a race
  listedOnly,    // warns for every race not listed, an empty race included
  allButListed,  // warns only for the listed races
};

struct ClassChoice {
  int key;
  std::string_view menuLine;
  std::string_view characterClass;
  RaceRule rule;
  std::span<const std::string_view> races;
  // The warning is the race text followed at once by this text, which
  // turns the race into a plural ("DWARF" + "S CANOT BE RANGERS"), unless
  // the warning stands alone.
  std::string_view warning;
  bool warningFollowsRace;
  int hitDie;  // sides of the die rolled for each level
};

extern const std::array<ClassChoice, 8> classChoices;

bool acceptsRace(const ClassChoice& choice, std::string_view race);

// The entry whose stored text is `characterClass` (exact, case-sensitive);
// nothing for any other text.
const ClassChoice* findClassChoice(std::string_view characterClass);
