// The races on offer, in menu order. The sixth menu line is plural while
// the stored text is singular; the class restrictions compare with the
// stored texts.
#pragma once

#include <array>
#include <string_view>

struct RaceChoice {
  int key;
  std::string_view menuLine;
  std::string_view race;
};

extern const std::array<RaceChoice, 6> raceChoices;
