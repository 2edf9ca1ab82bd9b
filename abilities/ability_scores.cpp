/*
 * Fills the table that the by-hand menu walks twice, first to print its lines and then to match
 * the key and hand that row to the entry screen.
 */
#include "abilities/ability_scores.h"

const std::array<ScoreEntry, 6> scoreEntries = {{
    {1, "1) STRENGTH", "INPUT STRENGTH", &CharacterRecord::strength, true},
    {2, "2) INTELEGENCE", "INPUT INTELEGENCE", &CharacterRecord::intelligence, false},
    {3, "3) WISDOM", "INPUT WISDOM", &CharacterRecord::wisdom, false},
    {4, "4) DEXTERITY", "INPUT DEXTERITY", &CharacterRecord::dexterity, false},
    {5, "5) CONSTITUTION", "INPUT CONSTITUTION", &CharacterRecord::constitution, false},
    {6, "6) CHARISMA", "INPUT CHARISMA", &CharacterRecord::charisma, false},
}};
