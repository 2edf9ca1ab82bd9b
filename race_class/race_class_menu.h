// The race-and-class menu: leads to the races and classes screens and back
// to the main menu.
#pragma once

void raceClassMenu();
