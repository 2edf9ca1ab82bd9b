// the save-and-load menu
#pragma once

void loadSaveMenu();
