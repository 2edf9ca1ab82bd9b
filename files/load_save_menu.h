// The save-and-load menu (main-menu choice 7) and its two commands.
#pragma once

void loadSaveMenu();
// Writes the record to the file named after the character.
void saveCharacter();
// Asks for a name and replaces the whole record from that file.
void loadCharacter();
