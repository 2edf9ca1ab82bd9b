// Drawing the screen model on an ANSI terminal. Pure code: it turns the
// model into the bytes of a frame and remembers what the terminal shows;
// the terminal backend writes those bytes with one write.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "terminal_frames/terminal_charset.h"

struct TerminalSize {
  int rows = screenRows;
  int columns = screenColumns;
};

// How a terminal colours the cells that erase-in-line and erase-in-display
// blank: in the current background colour (back-colour erase, as xterm,
// VTE, tmux and the Linux console do), or in a default of its own that the
// program cannot know.
enum class EraseColor { currentBackground, terminalDefault };

// The bytes that hand the terminal back to the user at the end: colours
// reset, the cursor shown in the terminal's own default shape.
inline constexpr std::string_view terminalFarewell = "\x1b[0m\x1b[0 q\x1b[?25h";

// Renders frames of the screen model. The model sits at the terminal's top
// left corner; rows and columns past the terminal's size are not drawn, so
// a 24-row terminal shows rows 1 to 24 and never scrolls.
class TerminalRenderer {
 public:
  // `charset` gives the bytes of each glyph; it must outlive the renderer.
  // Where the terminal erases in its own colour, blanks are written as
  // blanks; erasing is used only where it gives the colour the cells need.
  explicit TerminalRenderer(const TerminalCharset& charset = utf8Charset(),
                            EraseColor erase = EraseColor::terminalDefault)
      : glyphs_(charset.glyphs), erase_(erase) {}
  explicit TerminalRenderer(EraseColor erase) : TerminalRenderer(utf8Charset(), erase) {}

  // The bytes that bring the terminal up to date with `screen`: the whole
  // screen after a start or a resize (clearing the terminal first), and
  // afterwards only the cells that look different, the cursor and its shape.
  // Empty when nothing changed.
  std::string frame(const Screen& screen);

  // The terminal's contents are unknown (a start, a resize, a return from
  // a stop): the next frame clears it and draws everything.
  void redrawAll(TerminalSize size);

 private:
  const std::array<std::string, 256>& glyphs_;
  EraseColor erase_;
  std::optional<Screen> shown_;  // what the terminal shows; none before the first frame
  TerminalSize size_;

  // The terminal's state after the bytes sent so far.
  int row_ = 0;     // cursor row, 0 when not known
  int column_ = 0;  // cursor column, 0 when not known or waiting at the right edge to wrap
  int foreground_ = -1;  // PC colour of the current SGR, -1 when not known
  int background_ = -1;
  int blink_ = -1;       // 0 or 1, -1 when not known
  bool cursorVisible_ = true;
  CursorShape cursorShape_ = CursorShape::hidden;  // the DECSCUSR shape last sent; hidden: none sent

  // The cells that look different from what the terminal shows, by row
  // and column from 1; and each row's first and last of them (0: none).
  std::array<std::array<bool, screenColumns + 1>, screenRows + 1> changed_{};
  std::array<int, screenRows + 1> firstChange_{};
  std::array<int, screenRows + 1> lastChange_{};

  // One step of a frame: the changed cells of a row from..to drawn one by
  // one, or the row erased from `from` to its end (eraseLine) or to the
  // end of the screen (eraseBelow).
  struct FrameStep {
    enum class Kind { draw, eraseLine, eraseBelow };
    Kind kind = Kind::draw;
    int row = 0;
    int from = 0;
    int to = 0;
  };
  // A frame's steps in the order they are written: at most two a row.
  struct FramePlan {
    bool hidesCursor = false;  // the changes span more than one row
    std::array<FrameStep, std::size_t{2} * screenRows> steps{};
    std::size_t count = 0;
    void add(FrameStep::Kind kind, int row, int from, int to);
  };

  void clearTerminal(std::string& out);
  void findChanges(const Screen& screen, int rows, int columns);
  FramePlan planFrame(const Screen& screen, int rows, int columns) const;
  void writeFrame(std::string& out, const Screen& screen, const FramePlan& plan);
  bool changed(int row, int column) const;
  void drawCells(std::string& out, const Screen& screen, int row, int from, int to);
  void eraseFrom(std::string& out, const Screen& screen, int row, int column, std::string_view erase);
  void rewriteGap(std::string& out, const Screen& screen, int row, int column);
  void moveTo(std::string& out, int row, int column);
  void setAttribute(std::string& out, std::uint8_t attribute, bool blank);
  void placeCursor(std::string& out, const Screen& screen);
};
