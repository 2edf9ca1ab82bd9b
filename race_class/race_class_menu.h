// the race-and-class menu
#pragma once

void raceClassMenu();
