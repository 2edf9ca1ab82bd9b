#include "shell/console.h"

Console console;

namespace {

constexpr int scrollingRows = 24;

class ScreenSink final : public OutputSink {
 public:
  int roomLeft() const override {
    return console.pastRightEdge ? 0 : screenColumns - (console.screen.cursorColumn - 1);
  }
  bool atLineStart() const override { return console.screen.cursorColumn == 1 && !console.pastRightEdge; }
  void putCharacter(unsigned char character) override { putScreenCharacter(character); }
  void endLine() override { screenLineEnd(); }
};

ScreenSink screen;

void blankRow(int row) {
  for (int column = 1; column <= screenColumns; ++column) console.screen.at(row, column) = {' ', console.color};
}

}  // namespace

OutputSink& screenSink() { return screen; }

void clearScreen() {
  for (int row = 1; row <= screenRows; ++row) blankRow(row);
  console.screen.cursorRow = 1;
  console.screen.cursorColumn = 1;
  console.pastRightEdge = false;
}

void setColor(int colorNumber) {
  auto foreground = static_cast<std::uint8_t>(colorNumber % 16);
  std::uint8_t blink = colorNumber >= 16 ? 0x80 : 0;
  console.color = static_cast<std::uint8_t>((console.color & 0x70) | blink | foreground);
}

void moveCursor(int row, int column) {
  console.screen.cursorRow = row;
  console.screen.cursorColumn = column;
  console.pastRightEdge = false;
}

void putScreenCharacter(unsigned char character) {
  if (console.pastRightEdge) screenLineEnd();
  Screen& s = console.screen;
  s.at(s.cursorRow, s.cursorColumn) = {character, console.color};
  if (s.cursorColumn == screenColumns) {
    console.pastRightEdge = true;
  } else {
    ++s.cursorColumn;
  }
}

void screenLineEnd() {
  Screen& s = console.screen;
  s.cursorColumn = 1;
  console.pastRightEdge = false;
  if (s.cursorRow >= scrollingRows) {
    // Rows 1 to 24 scroll; row 25 never does.
    for (int row = 1; row < scrollingRows; ++row) s.cells[static_cast<std::size_t>(row - 1)] = s.cells[static_cast<std::size_t>(row)];
    blankRow(scrollingRows);
    s.cursorRow = scrollingRows;
  } else {
    ++s.cursorRow;
  }
}

void printBlanks(int count) {
  if (count < 0) count = 0;
  for (int i = 0; i < count % screenColumns; ++i) putScreenCharacter(' ');
}

void printText(std::string_view text) { printText(screen, text); }
void printNumber(Number value) { printNumber(screen, value); }
void endLine() { screenLineEnd(); }

void printLine(std::string_view text) {
  printText(screen, text);
  screenLineEnd();
}
