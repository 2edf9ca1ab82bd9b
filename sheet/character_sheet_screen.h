// the character sheet on screen
#pragma once

void showCharacterSheet();
