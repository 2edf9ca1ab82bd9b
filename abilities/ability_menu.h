// The ability screen: scores typed by hand or rolled. Reseeds the random
// generator on every entry and returns to the main menu through either way.
#pragma once

void abilityMenu();
