// The weapon and armour screens. Neither has a way back: the screen is
// redrawn until a listed key chooses.
#pragma once

void weaponMenu();
void armorMenu();
