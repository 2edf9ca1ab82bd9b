#include "equipment/equipment_menu.h"

void equipmentMenu() {}
