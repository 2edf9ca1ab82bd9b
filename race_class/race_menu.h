// The races screen: stores one of the six races, or leaves the race as it
// was on key 7.
#pragma once

void raceMenu();
