// The main menu, the program's one loop, and the quit screen.
#pragma once

void mainMenu();
[[noreturn]] void quitScreen();
