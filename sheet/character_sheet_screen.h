// The character sheet on screen (main-menu choice 5), which asks for the
// name first when there is none.
#pragma once

void showCharacterSheet();
// Asks for the name when it is empty; otherwise does nothing.
void askCharacterName();
