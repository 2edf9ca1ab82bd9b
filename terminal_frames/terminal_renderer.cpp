#include "terminal_frames/terminal_renderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The PC colour order (black, blue, green, cyan, red, magenta, brown,
// white) is not ANSI's (black, red, green, yellow, blue, magenta, cyan,
// white).
constexpr std::array<int, 8> ansiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

int foregroundSgr(int pcColor) { return pcColor < 8 ? 30 + ansiOfPc[pcColor] : 90 + ansiOfPc[pcColor - 8]; }
int backgroundSgr(int pcColor) { return 40 + ansiOfPc[pcColor & 7]; }

using GlyphTable = std::array<std::string, 256>;

// Printable ASCII is the same byte in every character set the terminal may
// use; the glyph table is looked at only for the rest.
bool isAscii(unsigned char byte) { return byte >= 0x20 && byte < 0x7F; }

std::size_t glyphLength(const GlyphTable& glyphs, unsigned char byte) {
  return isAscii(byte) ? 1 : glyphs[byte].size();
}

void appendGlyph(std::string& out, const GlyphTable& glyphs, unsigned char byte) {
  if (isAscii(byte)) {
    out += static_cast<char>(byte);
  } else {
    out += glyphs[byte];
  }
}

inline bool isBlank(Cell cell) { return cell.character == ' ' || cell.character == 0; }

// Two cells look the same when they show the same glyph in the same
// colours; blanks only show their background.
inline bool looksSame(Cell a, Cell b) {
  if (a == b) return true;
  return isBlank(a) && isBlank(b) && attributeBackground(a.attribute) == attributeBackground(b.attribute);
}

// What the terminal shows after it was cleared with a black background.
constexpr Cell clearedCell{' ', 0x00};

void appendNumber(std::string& out, int number) { out += std::to_string(number); }

std::size_t digitCount(int number) { return number < 10 ? 1 : number < 100 ? 2 : std::to_string(number).size(); }

// The first column of the row's blank tail: from there to the last
// visible column every cell is a blank on one background. columns + 1 when
// the last cell is not blank.
int blankTailStart(const Screen& screen, int row, int columns) {
  const Cell& last = screen.at(row, columns);
  if (!isBlank(last)) return columns + 1;
  int column = columns;
  while (column > 1 && looksSame(screen.at(row, column - 1), last)) --column;
  return column;
}

// Erasing costs its three bytes; a run of blanks this long or shorter is
// written instead.
constexpr int blanksWrittenAtMost = 3;

// A column for each row, by row from 1.
using RowColumns = std::array<int, screenRows + 1>;

int at(const RowColumns& columns, int row) { return columns[static_cast<std::size_t>(row)]; }

// Whether the rows with changes (a first changed column other than 0) are
// more than one.
bool changesSpanRows(const RowColumns& firstChange, int rows) {
  int changedRows = 0;
  for (int row = 1; row <= rows; ++row) {
    if (at(firstChange, row) != 0) ++changedRows;
  }
  return changedRows > 1;
}

// Each row's blank tail (blankTailStart) where erasing gives the blanks
// their colour; elsewhere none (columns + 1), so every blank is written.
RowColumns blankTails(const Screen& screen, int rows, int columns, bool erases) {
  RowColumns tails{};
  for (int row = 1; row <= rows; ++row) {
    tails[static_cast<std::size_t>(row)] = erases ? blankTailStart(screen, row, columns) : columns + 1;
  }
  return tails;
}

// The row from whose tail on the screen is blank to its end in one
// background, which erase-below can clear; rows + 1 when there is none.
int eraseBelowRow(const Screen& screen, const RowColumns& tails, int rows, int columns) {
  if (at(tails, rows) > columns) return rows + 1;
  int row = rows;
  while (row > 1 && at(tails, row) == 1 && at(tails, row - 1) <= columns &&
         looksSame(screen.at(row - 1, columns), screen.at(rows, columns))) {
    --row;
  }
  return row;
}

}  // namespace

void TerminalRenderer::redrawAll(TerminalSize size) {
  size_ = size;
  shown_.reset();
  cursorShape_ = CursorShape::hidden;  // not known: send it again when shown
}

void TerminalRenderer::moveTo(std::string& out, int row, int column) {
  if (row == row_ && column == column_) return;
  // The shortest of: a full position (CUP); forward on the same row (CUF);
  // to the start of this or a lower row, by CR and line feeds. The scroll
  // region is the whole terminal and the row is inside it, so a line feed
  // never scrolls; CR also ends a wait at the right edge.
  const std::size_t position = row == 1 && column == 1 ? 3 : 4 + digitCount(row) + digitCount(column);
  const bool forwardPossible = row == row_ && column > column_ && column_ != 0;
  const std::size_t forward = forwardPossible ? (column - column_ > 1 ? 3 + digitCount(column - column_) : 3) : SIZE_MAX;
  const bool linesPossible = column == 1 && row_ != 0 && row >= row_;
  const std::size_t lines = linesPossible ? (column_ == 1 ? 0 : 1) + static_cast<std::size_t>(row - row_) : SIZE_MAX;
  if (lines < position && lines <= forward) {
    if (column_ != 1) out += '\r';
    out.append(static_cast<std::size_t>(row - row_), '\n');
  } else if (forward < position) {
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
  std::size_t length = 0;
  for (int c = column_; c < column; ++c) {
    const Cell& cell = screen.at(row, c);
    const bool drawnAlike = isBlank(cell) ? attributeBackground(cell.attribute) == background_
                                          : attributeForeground(cell.attribute) == foreground_ &&
                                                attributeBackground(cell.attribute) == background_ &&
                                                (attributeBlinks(cell.attribute) ? 1 : 0) == blink_;
    if (!drawnAlike) return;
    length += glyphLength(glyphs_, cell.character);
    if (length >= moveLength) return;
  }
  for (int c = column_; c < column; ++c) appendGlyph(out, glyphs_, screen.at(row, c).character);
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

void TerminalRenderer::findChanges(const Screen& screen, int rows, int columns) {
  for (int row = 1; row <= rows; ++row) {
    auto& line = changed_[static_cast<std::size_t>(row)];
    int first = 0;
    int last = 0;
    // A row the same to the byte has no changes (its bits are not read).
    const auto& cells = screen.cells[static_cast<std::size_t>(row - 1)];
    const bool same = shown_ && std::memcmp(cells.data(), shown_->cells[static_cast<std::size_t>(row - 1)].data(), sizeof cells) == 0;
    for (int column = 1; column <= columns && !same; ++column) {
      // No terminal contents known: a first frame on a terminal that
      // erased in a colour of its own.
      const bool differs = !shown_ || !looksSame(screen.at(row, column), shown_->at(row, column));
      line[static_cast<std::size_t>(column)] = differs;
      if (!differs) continue;
      if (first == 0) first = column;
      last = column;
    }
    firstChange_[static_cast<std::size_t>(row)] = first;
    lastChange_[static_cast<std::size_t>(row)] = last;
  }
}

bool TerminalRenderer::changed(int row, int column) const {
  return changed_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void TerminalRenderer::drawCells(std::string& out, const Screen& screen, int row, int from, int to) {
  from = std::max(from, firstChange_[static_cast<std::size_t>(row)]);
  to = std::min(to, lastChange_[static_cast<std::size_t>(row)]);
  for (int column = from; column <= to; ++column) {
    if (!changed(row, column)) continue;
    const Cell& cell = screen.at(row, column);
    rewriteGap(out, screen, row, column);
    moveTo(out, row, column);
    setAttribute(out, cell.attribute, isBlank(cell));
    appendGlyph(out, glyphs_, cell.character);
    // At the right edge the cursor waits to wrap; only CR or a fresh
    // position may follow, so that nothing ever wraps or scrolls.
    column_ = column == size_.columns ? 0 : column_ + 1;
  }
}

// Erases from the cell on (EL or ED) in the background the cell needs.
void TerminalRenderer::eraseFrom(std::string& out, const Screen& screen, int row, int column, std::string_view erase) {
  rewriteGap(out, screen, row, column);
  moveTo(out, row, column);
  setAttribute(out, screen.at(row, column).attribute, true);
  out += erase;
}

// Where the terminal's contents are not known: hides the cursor, resets
// the colours to a black background, resets any scroll region another
// program left, and clears the whole terminal. Where the clear uses that
// background, the cleared cells match every black blank; elsewhere every
// cell is drawn.
void TerminalRenderer::clearTerminal(std::string& out) {
  out += "\x1b[?25l\x1b[0;40m\x1b[r\x1b[H\x1b[2J";
  cursorVisible_ = false;
  row_ = 1;
  column_ = 1;
  foreground_ = -1;
  blink_ = 0;
  background_ = 0;
  if (erase_ == EraseColor::currentBackground) {
    shown_.emplace();
    for (auto& line : shown_->cells) line.fill(clearedCell);
  }
}

void TerminalRenderer::FramePlan::add(FrameStep::Kind kind, int row, int from, int to) {
  steps[count++] = {kind, row, from, to};
}

// Decides, from the changes found, which cells are drawn one by one and
// where a blank run is erased instead (to the end of its row, or to the end
// of the screen), in the order the frame writes them. Writes nothing.
TerminalRenderer::FramePlan TerminalRenderer::planFrame(const Screen& screen, int rows, int columns) const {
  FramePlan plan;
  auto firstChange = [this](int row) { return at(firstChange_, row); };
  auto lastChange = [this](int row) { return at(lastChange_, row); };
  // Changes on one row only (a typed character, most often) are drawn with
  // the cursor left on; anything larger hides it, so that it does not
  // flicker across the screen.
  plan.hidesCursor = changesSpanRows(firstChange_, rows);
  const RowColumns tails = blankTails(screen, rows, columns, erase_ == EraseColor::currentBackground);
  auto tail = [&tails](int row) { return at(tails, row); };
  const int belowRow = eraseBelowRow(screen, tails, rows, columns);
  for (int row = 1; row <= rows; ++row) {
    if (firstChange(row) != 0) plan.add(FrameStep::Kind::draw, row, 1, tail(row) - 1);
    if (tail(row) > columns) continue;
    if (row == belowRow) {
      // Erase below where the changes in the blank end of the screen
      // reach over more than one row or more than a few cells.
      int fromRow = 0, fromColumn = 0, toColumn = 0;
      bool moreRows = false;
      for (int r = row; r <= rows && !moreRows; ++r) {
        for (int c = r == row ? tail(row) : firstChange(r); c != 0 && c <= lastChange(r); ++c) {
          if (!changed(r, c)) continue;
          if (fromRow == 0) {
            fromRow = r;
            fromColumn = c;
          } else if (r != fromRow) {
            moreRows = true;
            break;
          }
          toColumn = c;
        }
      }
      if (fromRow == 0) break;  // nothing below changed
      if (moreRows || toColumn - fromColumn + 1 > blanksWrittenAtMost) {
        plan.add(FrameStep::Kind::eraseBelow, fromRow, fromColumn, columns);
        break;
      }
    }
    // Erase to the end of the row, or write the few blanks.
    int from = 0;
    int to = 0;
    for (int column = std::max(tail(row), firstChange(row)); column <= lastChange(row); ++column) {
      if (!changed(row, column)) continue;
      if (from == 0) from = column;
      to = column;
    }
    if (from == 0) continue;
    if (to - from + 1 > blanksWrittenAtMost) plan.add(FrameStep::Kind::eraseLine, row, from, columns);
    else plan.add(FrameStep::Kind::draw, row, from, to);
  }
  return plan;
}

// Writes the bytes of a plan.
void TerminalRenderer::writeFrame(std::string& out, const Screen& screen, const FramePlan& plan) {
  if (plan.hidesCursor && cursorVisible_) {
    out += "\x1b[?25l";
    cursorVisible_ = false;
  }
  for (std::size_t i = 0; i < plan.count; ++i) {
    const FrameStep& step = plan.steps[i];
    switch (step.kind) {
      case FrameStep::Kind::draw:
        drawCells(out, screen, step.row, step.from, step.to);
        break;
      case FrameStep::Kind::eraseLine:
        eraseFrom(out, screen, step.row, step.from, "\x1b[K");
        break;
      case FrameStep::Kind::eraseBelow:
        eraseFrom(out, screen, step.row, step.from, "\x1b[J");
        break;
    }
  }
}

std::string TerminalRenderer::frame(const Screen& screen) {
  std::string out;
  if (shown_ && *shown_ == screen) return out;  // the terminal already shows it
  if (!shown_) clearTerminal(out);
  const int rows = std::min(screenRows, size_.rows);
  const int columns = std::min(screenColumns, size_.columns);
  findChanges(screen, rows, columns);
  writeFrame(out, screen, planFrame(screen, rows, columns));
  placeCursor(out, screen);
  shown_ = screen;
  return out;
}
