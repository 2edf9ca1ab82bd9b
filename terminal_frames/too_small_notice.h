// What the terminal shows instead of the game while it is too small to
// hold the screen: one line at the top that says what is needed.
#pragma once

#include <string>

#include "terminal_frames/terminal_renderer.h"

// Row 25 may be missing (it never scrolls and the screens rarely use it);
// anything less cannot show the game.
inline constexpr int smallestRows = 24;
inline constexpr int smallestColumns = screenColumns;

bool tooSmallForScreen(TerminalSize size);

// The bytes that clear the terminal in its default colours and write the
// notice on its top row, cut to its width, with the cursor hidden on the
// row below (where the shell's prompt goes should the program end).
std::string tooSmallNotice(TerminalSize size);
