// The weapons and armour menu: leads to the weapon and armour screens and
// back to the main menu on key 3.
#pragma once

void equipmentMenu();
