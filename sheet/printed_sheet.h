// the character sheet on the printer
#pragma once

#include <string>

#include "shell/character_record.h"

void printCharacterSheet();
// The bytes printCharacterSheet sends to the printer for `character`.
std::string printedSheetBytes(const CharacterRecord& character);
