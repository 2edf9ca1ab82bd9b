// the ability screen: scores typed by hand or rolled
#pragma once

void abilityMenu();
