/*
 * Keeps the text screen as a model in memory: printing changes cells, cursor and colour in the
 * shared console, and presentScreen hands the result to the platform. Text passes through one
 * sink, which wraps at column 80 and scrolls. The wrap is delayed until the next character or line
 * end.
 */
#include "shell/console.h"

#include "platform/platform.h"

Console console;

namespace {

constexpr int scrollingRows = 24;

void blankRow(Console& target, int row) {
  for (int column = 1; column <= screenColumns; ++column) target.screen.at(row, column) = {' ', target.color};
}

// The print rules of the screen, over the console it writes to.
class ScreenSink final : public OutputSink {
 public:
  explicit ScreenSink(Console& target) : target_(target) {}

  int roomLeft() const override {
    return target_.pastRightEdge ? 0 : screenColumns - (target_.screen.cursorColumn - 1);
  }
  bool atLineStart() const override { return target_.screen.cursorColumn == 1 && !target_.pastRightEdge; }

  void putCharacter(unsigned char character) override {
    if (target_.pastRightEdge) endLine();
    Screen& s = target_.screen;
    s.at(s.cursorRow, s.cursorColumn) = {character, target_.color};
    if (s.cursorColumn == screenColumns) {
      // The cursor stays on column 80, so 80 characters followed by endLine move down one row, not
      // two, and a full row 24 does not scroll yet.
      target_.pastRightEdge = true;
    } else {
      ++s.cursorColumn;
    }
  }

  void endLine() override {
    Screen& s = target_.screen;
    s.cursorColumn = 1;
    target_.pastRightEdge = false;
    // Also true on row 25: a line end there scrolls the rows above and puts the cursor on row 24.
    if (s.cursorRow >= scrollingRows) {
      // Rows 1 to 24 scroll; row 25 never does.
      for (int row = 1; row < scrollingRows; ++row) {
        s.cells[static_cast<std::size_t>(row - 1)] = s.cells[static_cast<std::size_t>(row)];
      }
      blankRow(target_, scrollingRows);
      s.cursorRow = scrollingRows;
    } else {
      ++s.cursorRow;
    }
  }

 private:
  Console& target_;
};

ScreenSink screen(console);

}  // namespace

void clearScreen() {
  for (int row = 1; row <= screenRows; ++row) blankRow(console, row);
  console.screen.cursorRow = 1;
  console.screen.cursorColumn = 1;
  console.pastRightEdge = false;
  ++console.clears;
}

void setColor(int colorNumber) {
  auto foreground = static_cast<std::uint8_t>(colorNumber % 16);
  std::uint8_t blink = colorNumber >= 16 ? 0x80 : 0;
  // Bits 4 to 6, the background, are kept. Colour 20 over attribute 7 gives foreground 4 with the
  // blink bit, 0x84.
  console.color = static_cast<std::uint8_t>((console.color & 0x70) | blink | foreground);
}

void moveCursor(int row, int column) {
  console.screen.cursorRow = row;
  console.screen.cursorColumn = column;
  console.pastRightEdge = false;
}

void putScreenCharacter(unsigned char character) { screen.putCharacter(character); }

void screenLineEnd() { screen.endLine(); }

void printBlanks(int count) {
  if (count < 0) count = 0;
  // The count wraps at the screen width: 85 prints 5 blanks, 80 prints none.
  for (int i = 0; i < count % screenColumns; ++i) putScreenCharacter(' ');
}

void printText(std::string_view text) { printText(screen, text); }
void printNumber(Number value) { printNumber(screen, value); }
void endLine() { screenLineEnd(); }

void printLine(std::string_view text) {
  printText(screen, text);
  screenLineEnd();
}

void presentScreen() { platform().present(console.screen); }
