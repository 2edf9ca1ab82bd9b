/* What a user might pick instead, the reference for start, memory and
 * bytes: QUARTOK's main menu drawn with ncurses, bright white on black,
 * the cursor hidden after "WHICH:", waiting for one key. */
#include <curses.h>

int main(void) {
  static const char *const lines[] = {"MAIN MENU", "", "1) ABILITY SCORE", "2) RACE, CLASS", "3) LEVEL, HIT POINTS",
                                      "4) WEAPONS & ARMOR", "5) DISPLAY CHARACTER", "6) PRINT CHARACTER",
                                      "7) LOAD/SAVE CHARACTER", "8) QUIT", "", "WHICH:"};
  initscr();
  cbreak();
  noecho();
  curs_set(0);
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLACK);
  bkgd(COLOR_PAIR(1));
  attrset(COLOR_PAIR(1) | A_BOLD);
  for (int row = 0; row < 12; ++row) mvaddstr(row, 0, lines[row]);
  move(11, 6);
  refresh();
  getch();
  endwin();
  return 0;
}
