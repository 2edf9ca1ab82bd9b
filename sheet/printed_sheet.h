// the character sheet on the printer
#pragma once

void printCharacterSheet();
