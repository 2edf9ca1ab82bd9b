/*
 * Keeps the latest screen and the console's size, and turns a change of either into bytes through
 * draw(), which picks the notice or the renderer's frame.
 */
#include "windows_tables/console_drawing.h"

#include "terminal_frames/too_small_notice.h"

ConsoleDrawing::ConsoleDrawing(const TerminalCharset& charset, TerminalSize size)
    : renderer_(charset, EraseColor::currentBackground), size_(size) {
  renderer_.redrawAll(size_);
}

std::string ConsoleDrawing::present(const Screen& screen) {
  // Kept even under the notice, so that a later resize draws the newest screen.
  lastScreen_ = screen;
  return draw();
}

std::string ConsoleDrawing::resize(TerminalSize size) {
  if (size.rows == size_.rows && size.columns == size_.columns) return {};
  return repaint(size);
}

std::string ConsoleDrawing::repaint(TerminalSize size) {
  size_ = size;
  renderer_.redrawAll(size_);
  // Without this, going from 20 x 60 to 20 x 70 would leave the old notice standing.
  noticeShown_ = false;
  return draw();
}

std::optional<CursorShape> ConsoleDrawing::cursor() const {
  if (!lastScreen_) return std::nullopt;
  return tooSmallForScreen(size_) ? CursorShape::hidden : lastScreen_->cursorShape;
}

std::string ConsoleDrawing::draw() {
  if (!lastScreen_) return {};
  if (tooSmallForScreen(size_)) {
    if (noticeShown_) return {};
    noticeShown_ = true;
    return tooSmallNotice(size_);
  }
  return renderer_.frame(*lastScreen_);
}
