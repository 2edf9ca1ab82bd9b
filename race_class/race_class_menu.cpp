#include "race_class/race_class_menu.h"

void raceClassMenu() {}
