/*
 * Judges whether a terminal is below the smallest size and builds the bytes shown in that case.
 */
#include "terminal_frames/too_small_notice.h"

bool tooSmallForScreen(TerminalSize size) { return size.rows < smallestRows || size.columns < smallestColumns; }

std::string tooSmallNotice(TerminalSize size) {
  std::string notice = "QUARTOK needs " + std::to_string(smallestColumns) + " x " + std::to_string(smallestRows) +
                       "; this terminal is " + std::to_string(size.columns) + " x " + std::to_string(size.rows);
  // Only the text is cut, before the controls are added around it.
  if (size.columns > 0 && notice.size() > static_cast<std::size_t>(size.columns)) {
    notice.resize(static_cast<std::size_t>(size.columns));
  }
  return "\x1b[0m\x1b[?25l\x1b[H\x1b[2J" + notice + "\x1b[2;1H";
}
