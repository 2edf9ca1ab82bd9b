// The by-hand menu of the six scores; 7 returns to the main menu.
#pragma once

void ownScoresMenu();
