// The console: the 80 x 25 colour text screen model with its cursor and
// current colour, and the screen's print rules. Screens draw through these
// operations; the platform renders the model on the real terminal.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/screen.h"
#include "shell/number.h"
#include "shell/output_sink.h"

struct Console {
  Screen screen;
  // After a character was written into column 80 the cursor stays on its
  // row "past the right edge"; the next character or line end moves it.
  bool pastRightEdge = false;
  std::uint8_t color = 7;  // the current PC attribute
  // How many times the screen was cleared in this run: a new count is a
  // new screen, which the page's view of the used cells starts again for.
  unsigned clears = 0;
};

extern Console console;

// Makes the terminal show the screen model (before every wait).
void presentScreen();

void clearScreen();
void setColor(int colorNumber);
void moveCursor(int row, int column);
void printBlanks(int count);
void putScreenCharacter(unsigned char character);
void screenLineEnd();

// Print statements on the screen.
void printText(std::string_view text);
void printNumber(Number value);
void endLine();
// A text followed by a line end.
void printLine(std::string_view text);
