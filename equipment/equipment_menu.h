// the weapons and armour menu
#pragma once

void equipmentMenu();
