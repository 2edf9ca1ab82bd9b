#include "abilities/ability_menu.h"

void abilityMenu() {}
