/*
 * Pairs the keys 1 to 6 with a menu line and the race text.
 */
#include "race_class/race_choices.h"

const std::array<RaceChoice, 6> raceChoices = {{
    {1, "1) HUMAN", "HUMAN"},
    {2, "2) DWARF", "DWARF"},
    {3, "3) ELF", "ELF"},
    {4, "4) GNOME", "GNOME"},
    {5, "5) HALF-ELF", "HALF-ELF"},
    {6, "6) HALFLINGS", "HALFLING"},
}};
