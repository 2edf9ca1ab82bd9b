/*
 * Fills the two tables whose rows chooseFrom prints in order and searches by `key`, so the key
 * must match the digit in its menu line.
 */
#include "equipment/equipment_choices.h"

const std::array<WeaponChoice, 9> weaponChoices = {{
    {1, "1) MACE", "MACE"},
    {2, "2) BATTLE AXE", "BATTLE AXE"},
    {3, "3) WAR HAMMER", "WAR HAMMER"},
    {4, "4) DAGGER", "DAGGER"},
    {5, "5) SHORT SWORD", "SHORT SWORD"},
    {6, "6) LONGSWORD", "LONGSWORD"},
    {7, "7) BROADSWORD", "BROADSWORD"},
    {8, "8) BASTARD SWORD", "BASTARD SWORD"},
    {9, "9) TWO-HANDED SWORD", "TWO-HANDED SWORD"},
}};

// The last column is the class stored with the name: key 2 gives CHAIN MAIL and 5.
const std::array<ArmorChoice, 5> armorChoices = {{
    {1, "1) LEATHER", "LEATHER", 8},
    {2, "2) CHAIN MAIL", "CHAIN MAIL", 5},
    {3, "3) RING MAIL", "RING MAIL", 7},
    {4, "4) PARTIAL PLATE MAIL", "PARTIAL PLATE MAIL", 3},
    {5, "5) FULL PLATE MAIL", "FULL PLATE MAIL", 1},
}};
