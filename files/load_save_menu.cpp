#include "files/load_save_menu.h"

void loadSaveMenu() {}
