// The level screen: asks for the level and rolls the hit points anew, one
// die of the class's size per whole level.
#pragma once

void levelScreen();
