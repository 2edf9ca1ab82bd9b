// the level and hit points screen
#pragma once

void levelScreen();
