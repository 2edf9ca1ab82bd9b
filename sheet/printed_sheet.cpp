#include "sheet/printed_sheet.h"

void printCharacterSheet() {}
