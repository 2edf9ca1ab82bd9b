// The weapons and armours on offer, in menu order.
#pragma once

#include <array>
#include <string_view>

#include "shell/number.h"

struct WeaponChoice {
  int key;
  std::string_view menuLine;
  std::string_view weaponName;
};

struct ArmorChoice {
  int key;
  std::string_view menuLine;
  std::string_view armorName;
  Number armorClass;
};

extern const std::array<WeaponChoice, 9> weaponChoices;
// Listed by name, not by armour class: RING MAIL (7) follows CHAIN MAIL (5).
extern const std::array<ArmorChoice, 5> armorChoices;
