#include "level/level_screen.h"

void levelScreen() {}
