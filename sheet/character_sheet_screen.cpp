#include "sheet/character_sheet_screen.h"

void showCharacterSheet() {}
