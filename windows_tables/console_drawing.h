// What the console shows: the game, drawn by the terminal renderer's
// frames, or the too-small notice while the console cannot hold the
// screen. Pure code, apart from the console itself, so that its choices
// on a resize are tested on every system: each call returns the bytes to
// write (empty when the console already shows the right thing).
#pragma once

#include <optional>
#include <string>

#include "platform/screen.h"
#include "terminal_frames/terminal_charset.h"
#include "terminal_frames/terminal_renderer.h"

class ConsoleDrawing {
 public:
  // A console of `size` whose contents are unknown; `charset` must outlive
  // the drawing. The console erases in the current background colour.
  ConsoleDrawing(const TerminalCharset& charset, TerminalSize size);

  // The program's new screen (nothing shows of it under the notice).
  std::string present(const Screen& screen);
  // The console's size after a resize event: a new size draws everything
  // again, or the notice when the console is now too small; the same size
  // changes nothing.
  std::string resize(TerminalSize size);
  // Everything drawn again at `size` (Ctrl+L, or contents spoiled).
  std::string repaint(TerminalSize size);

  // The cursor the console should show: the screen's, hidden under the
  // notice; nothing before the first screen.
  std::optional<CursorShape> cursor() const;
  TerminalSize size() const { return size_; }

 private:
  TerminalRenderer renderer_;
  TerminalSize size_;
  bool noticeShown_ = false;
  std::optional<Screen> lastScreen_;

  std::string draw();
};
