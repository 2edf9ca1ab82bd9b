#include "shell/line_entry.h"

#include <algorithm>
#include <optional>

#include "platform/platform.h"
#include "shell/call_sites.h"
#include "shell/console.h"
#include "shell/fatal_error.h"
#include "shell/keys.h"
#include "shell/line_conversion.h"
#include "shell/line_editor.h"

namespace {

// The entry never reaches row 25, which does not scroll.
constexpr int scrollingRows = 24;

// Screen cells counted from 0 at row 1, column 1, so that a line wrapping
// over several rows is one run of cells.
int rowOf(int cell) { return cell / screenColumns + 1; }
int columnOf(int cell) { return cell % screenColumns + 1; }

// Where the line being typed stands on the screen: character i of the line
// is in cell start + i. Scrolling moves the start up a row at a time.
struct EntryPlacement {
  int start = 0;
  bool startsPastEdge = false;  // the prompt filled its row to column 80
  int drawn = 0;                // cells from the start drawn last time
};

EntryPlacement placementAtCursor() {
  const Screen& screen = console.screen;
  EntryPlacement placement;
  placement.start = (screen.cursorRow - 1) * screenColumns + (screen.cursorColumn - 1);
  if (console.pastRightEdge) {
    placement.start += 1;
    placement.startsPastEdge = true;
  }
  return placement;
}

struct CursorSpot {
  int cell;
  bool pastEdge;
};

// The cursor at the edit position. At the end of a line that fills its
// last row to column 80 it stays past the right edge of that row, as after
// printed text, so that Enter moves down one row only.
CursorSpot cursorSpot(const EntryLine& line, const EntryPlacement& placement) {
  int cell = placement.start + static_cast<int>(line.position);
  bool atEnd = line.position == line.text.size();
  if (atEnd && cell % screenColumns == 0 && (line.position > 0 || placement.startsPastEdge)) return {cell - 1, true};
  return {cell, false};
}

// Scrolls rows 1 to 24 up until the line and the cursor fit above row 25.
void keepEntryOnScreen(const EntryLine& line, EntryPlacement& placement) {
  for (;;) {
    int lastCell = cursorSpot(line, placement).cell;
    if (!line.text.empty()) lastCell = std::max(lastCell, placement.start + static_cast<int>(line.text.size()) - 1);
    if (rowOf(lastCell) <= scrollingRows) return;
    moveCursor(scrollingRows, 1);
    screenLineEnd();
    placement.start -= screenColumns;
  }
}

// Shows the line in the current colour, blanks what a longer line left
// behind, and puts the cursor at the edit position in the shape of the mode.
void drawEntry(const EntryLine& line, EntryPlacement& placement) {
  keepEntryOnScreen(line, placement);
  int length = static_cast<int>(line.text.size());
  for (int i = 0; i < std::max(length, placement.drawn); ++i) {
    int cell = placement.start + i;
    if (cell < 0 || rowOf(cell) > scrollingRows) continue;
    unsigned char character = ' ';
    if (i < length) character = static_cast<unsigned char>(line.text[static_cast<std::size_t>(i)]);
    console.screen.at(rowOf(cell), columnOf(cell)) = {character, console.color};
  }
  placement.drawn = length;

  CursorSpot spot = cursorSpot(line, placement);
  console.screen.cursorRow = rowOf(spot.cell);
  console.screen.cursorColumn = columnOf(spot.cell);
  console.pastRightEdge = spot.pastEdge;
  console.screen.cursorShape = line.insertMode ? CursorShape::block : CursorShape::underline;
}

// Before the run ends in the middle of an entry: the cursor after the typed
// text, so that what is written next follows it.
void finishAtEnd(EntryLine& line, EntryPlacement& placement) {
  line.position = line.text.size();
  drawEntry(line, placement);
  console.screen.cursorShape = CursorShape::hidden;
}

// Edits one line at the cursor until Enter; the cursor is left where it
// stood when Enter was pressed.
std::string readEntryLine() {
  EntryLine line;
  EntryPlacement placement = placementAtCursor();
  drawEntry(line, placement);
  for (;;) {
    std::optional<KeyText> key = waitKeyOrEndOfInput();
    if (!key) {
      finishAtEnd(line, placement);
      reportFatalError(FatalError::inputPastEndOfFile, callSites::lineEntry);
    }
    switch (editLine(line, *key)) {
      case KeyEffect::edited:
        break;
      case KeyEffect::bell:
        platform().bell();
        break;
      case KeyEffect::enter:
        return line.text;
      case KeyEffect::breakKey:
        finishAtEnd(line, placement);
        reportBreak();
    }
    drawEntry(line, placement);
  }
}

}  // namespace

LineValue inputLine(LineKind kind) {
  for (;;) {
    // The prompt has no fit check: it may fill the row to column 80.
    putScreenCharacter('?');
    putScreenCharacter(' ');
    platform().lineEntryBegins(kind == LineKind::number ? LineEntryKind::number : LineEntryKind::text);
    std::string typed = readEntryLine();
    platform().lineEntryEnds();
    screenLineEnd();
    console.screen.cursorShape = CursorShape::hidden;

    ConvertedLine converted = convertLine(kind, typed);
    if (converted.usable) return converted.value;
    screenLineEnd();
    if (!converted.message.empty()) printLine(converted.message);
    printLine("Redo from start");
  }
}

Number inputNumber() { return inputLine(LineKind::number).number; }
std::string inputText() { return inputLine(LineKind::text).text; }
