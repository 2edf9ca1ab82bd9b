#include "platform/terminal_renderer.h"

#include <algorithm>
#include <array>

namespace {

// The PC colour order (black, blue, green, cyan, red, magenta, brown,
// white) is not ANSI's (black, red, green, yellow, blue, magenta, cyan,
// white).
constexpr std::array<int, 8> ansiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

int foregroundSgr(int pcColor) { return pcColor < 8 ? 30 + ansiOfPc[pcColor] : 90 + ansiOfPc[pcColor - 8]; }
int backgroundSgr(int pcColor) { return 40 + ansiOfPc[pcColor & 7]; }

bool isBlank(const Cell& cell) { return cell.character == ' ' || cell.character == 0; }

// Two cells look the same when they show the same glyph in the same
// colours; blanks only show their background.
bool looksSame(const Cell& a, const Cell& b) {
  if (isBlank(a) && isBlank(b)) return attributeBackground(a.attribute) == attributeBackground(b.attribute);
  return a == b;
}

// What the terminal shows after it was cleared with a black background.
constexpr Cell clearedCell{' ', 0x00};

void appendNumber(std::string& out, int number) { out += std::to_string(number); }

}  // namespace

void TerminalRenderer::redrawAll(TerminalSize size) {
  size_ = size;
  shown_.reset();
  cursorShape_ = CursorShape::hidden;  // not known: send it again when shown
}

void TerminalRenderer::moveTo(std::string& out, int row, int column) {
  if (row == row_ && column == column_) return;
  if (row == row_ && column > column_ && column_ != 0) {
    // Forward on the same row: CUF is shorter than a full position.
    out += "\x1b[";
    if (column - column_ > 1) appendNumber(out, column - column_);
    out += 'C';
  } else if (row == 1 && column == 1) {
    out += "\x1b[H";
  } else {
    out += "\x1b[";
    appendNumber(out, row);
    out += ';';
    appendNumber(out, column);
    out += 'H';
  }
  row_ = row;
  column_ = column;
}

// A short run of unchanged cells before the next change is cheaper to
// write again than to skip with a cursor move, when the current colours
// draw them exactly as they are shown.
void TerminalRenderer::rewriteGap(std::string& out, const Screen& screen, int row, int column) {
  if (row != row_ || column_ == 0 || column <= column_) return;
  const int gap = column - column_;
  const std::size_t moveLength = gap == 1 ? 3 : 3 + std::to_string(gap).size();
  const auto& glyphs = glyphs_;
  std::size_t length = 0;
  for (int c = column_; c < column; ++c) {
    const Cell& cell = screen.at(row, c);
    const bool drawnAlike = isBlank(cell) ? attributeBackground(cell.attribute) == background_
                                          : attributeForeground(cell.attribute) == foreground_ &&
                                                attributeBackground(cell.attribute) == background_ &&
                                                (attributeBlinks(cell.attribute) ? 1 : 0) == blink_;
    if (!drawnAlike) return;
    length += glyphs[cell.character].size();
    if (length >= moveLength) return;
  }
  for (int c = column_; c < column; ++c) out += glyphs[screen.at(row, c).character];
  column_ = column;
}

void TerminalRenderer::setAttribute(std::string& out, std::uint8_t attribute, bool blank) {
  const int foreground = attributeForeground(attribute);
  const int background = attributeBackground(attribute);
  const int blink = attributeBlinks(attribute) ? 1 : 0;
  std::string parameters;
  auto add = [&parameters](int code) {
    if (!parameters.empty()) parameters += ';';
    appendNumber(parameters, code);
  };
  // A blank shows only its background; its colour and blink can stay as
  // they are.
  if (!blank && foreground != foreground_) {
    add(foregroundSgr(foreground));
    foreground_ = foreground;
  }
  if (background != background_) {
    add(backgroundSgr(background));
    background_ = background;
  }
  if (!blank && blink != blink_) {
    add(blink != 0 ? 5 : 25);
    blink_ = blink;
  }
  if (parameters.empty()) return;
  out += "\x1b[";
  out += parameters;
  out += 'm';
}

void TerminalRenderer::placeCursor(std::string& out, const Screen& screen) {
  // The terminal cursor follows the model's even while hidden, so that the
  // text of whatever runs after the program starts where the model's
  // cursor stands.
  const int row = std::clamp(screen.cursorRow, 1, std::max(1, std::min(screenRows, size_.rows)));
  const int column = std::clamp(screen.cursorColumn, 1, std::max(1, std::min(screenColumns, size_.columns)));
  moveTo(out, row, column);
  if (screen.cursorShape == CursorShape::hidden) {
    if (cursorVisible_) out += "\x1b[?25l";
    cursorVisible_ = false;
    return;
  }
  if (screen.cursorShape != cursorShape_) {
    // Blinking shapes, like a PC's text cursor: DECSCUSR 3 is a blinking
    // underline, 1 a blinking block (terminals have no half-height block).
    out += screen.cursorShape == CursorShape::underline ? "\x1b[3 q" : "\x1b[1 q";
    cursorShape_ = screen.cursorShape;
  }
  if (!cursorVisible_) out += "\x1b[?25h";
  cursorVisible_ = true;
}

std::string TerminalRenderer::frame(const Screen& screen) {
  std::string out;
  if (shown_ && *shown_ == screen) return out;  // the terminal already shows it
  const bool full = !shown_;
  if (full) {
    // Hide the cursor, reset the colours to a black background and clear
    // the whole terminal; the cleared cells then match every blank.
    out += "\x1b[?25l\x1b[0;40m\x1b[H\x1b[2J";
    cursorVisible_ = false;
    row_ = 1;
    column_ = 1;
    foreground_ = -1;
    blink_ = 0;
    background_ = 0;
  }
  const auto& glyphs = glyphs_;
  const int rows = std::min(screenRows, size_.rows);
  const int columns = std::min(screenColumns, size_.columns);
  auto changed = [&](int row, int column) {
    return !looksSame(screen.at(row, column), full ? clearedCell : shown_->at(row, column));
  };
  // Changes on one row only (a typed character, most often) are drawn with
  // the cursor left on; anything larger hides it, so that it does not
  // flicker across the screen.
  int firstRow = 0;
  int lastRow = 0;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      if (!changed(row, column)) continue;
      if (firstRow == 0) firstRow = row;
      lastRow = row;
      break;
    }
  }
  const bool hideWhileDrawing = firstRow != lastRow;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      if (!changed(row, column)) continue;
      const Cell& cell = screen.at(row, column);
      if (cursorVisible_ && hideWhileDrawing) {
        out += "\x1b[?25l";
        cursorVisible_ = false;
      }
      rewriteGap(out, screen, row, column);
      moveTo(out, row, column);
      setAttribute(out, cell.attribute, isBlank(cell));
      out += glyphs[cell.character];
      if (column == size_.columns) {
        // The cursor now waits at the right edge to wrap; only a fresh
        // position may follow, so that nothing ever wraps or scrolls.
        row_ = 0;
        column_ = 0;
      } else {
        ++column_;
      }
    }
  }
  placeCursor(out, screen);
  shown_ = screen;
  return out;
}
