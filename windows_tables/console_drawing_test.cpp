/*
 * Checks the choice between frame and notice by comparing returned bytes, with no console needed.
 * The fixture starts each of its tests with the menu already drawn at full size, so what a later
 * call returns is only what that change adds. Whole redraws are recognised by comparing them with
 * the first frame of a fresh drawing.
 */
#include "windows_tables/console_drawing.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal_frames/too_small_notice.h"
#include "testing/expected_screens.h"

namespace {

Screen menuScreen() {
  Screen screen;
  for (std::size_t row = 0; row < mainMenuRows.size(); ++row) {
    const std::string& text = mainMenuRows[row];
    for (std::size_t column = 0; column < text.size(); ++column) {
      screen.cells[row][column] = Cell{static_cast<std::uint8_t>(text[column]), 15};
    }
  }
  screen.cursorRow = 12;
  screen.cursorColumn = 7;
  screen.cursorShape = CursorShape::underline;
  return screen;
}

// The bytes a console of `size` gets for `screen` when it starts.
std::string firstFrame(const Screen& screen, TerminalSize size) {
  // A new drawing assumes nothing about the console, so its first present() holds the whole frame;
  // a frame with only the changes would not equal it.
  ConsoleDrawing fresh(utf8Charset(), size);
  return fresh.present(screen);
}

constexpr TerminalSize full{25, 80};
constexpr TerminalSize small{20, 60};

class ConsoleResize : public testing::Test {
 protected:
  ConsoleDrawing drawing{utf8Charset(), full};
  const Screen menu = menuScreen();

  void SetUp() override { ASSERT_EQ(drawing.present(menu), firstFrame(menu, full)); }
};

TEST_F(ConsoleResize, TooSmallAConsoleShowsTheNoticeWithTheCursorHidden) {
  // The last two sizes miss by a single row and a single column, so each limit is tested alone.
  // Each size gets its own drawing, so that no notice is left from the size before.
  for (TerminalSize size : {small, TerminalSize{23, 80}, TerminalSize{25, 79}}) {
    ConsoleDrawing each{utf8Charset(), full};
    each.present(menu);
    EXPECT_EQ(each.resize(size), tooSmallNotice(size)) << size.columns << " x " << size.rows;
    EXPECT_EQ(each.cursor(), CursorShape::hidden);
  }
  // New screens do not show through the notice, nor is it written again.
  drawing.resize(small);
  Screen other = menu;
  other.cells[0][0].character = 'X';
  EXPECT_EQ(drawing.present(other), "");
  EXPECT_EQ(drawing.resize(small), "");
  // Another size that is still too small says so.
  EXPECT_EQ(drawing.resize({20, 70}), tooSmallNotice({20, 70}));
}

TEST_F(ConsoleResize, BackTo80By25TheLatestScreenIsDrawnWhole) {
  drawing.resize(small);
  Screen other = menu;
  other.cells[0][0].character = 'X';
  drawing.present(other);
  // The X was presented under the notice, so it can only come from the stored screen.
  EXPECT_EQ(drawing.resize(full), firstFrame(other, full));
  EXPECT_EQ(drawing.cursor(), CursorShape::underline);
  // The renderer already drew this screen, so no bytes are left to write.
  EXPECT_EQ(drawing.present(other), "");
  // 24 rows are enough: the game shows, cut to them.
  EXPECT_EQ(drawing.resize({24, 80}), firstFrame(other, {24, 80}));
  EXPECT_EQ(drawing.resize({30, 100}), firstFrame(other, {30, 100}));
}

TEST_F(ConsoleResize, TheSameSizeChangesNothing) {
  EXPECT_EQ(drawing.resize(full), "");
  EXPECT_EQ(drawing.cursor(), CursorShape::underline);
  drawing.resize(small);
  EXPECT_EQ(drawing.resize(small), "");
  EXPECT_EQ(drawing.cursor(), CursorShape::hidden);
}

TEST_F(ConsoleResize, ARepaintDrawsEverythingEvenAtTheSameSize) {
  EXPECT_EQ(drawing.repaint(full), firstFrame(menu, full));
  drawing.resize(small);
  // resize(small) would return nothing here; repaint() forgets that the notice was shown.
  EXPECT_EQ(drawing.repaint(small), tooSmallNotice(small));
}

TEST(ConsoleDrawing, NothingIsDrawnBeforeTheFirstScreen) {
  ConsoleDrawing drawing(utf8Charset(), full);
  // Nothing is written, but the size is stored, so the first screen below meets the notice.
  EXPECT_EQ(drawing.resize(small), "");
  EXPECT_EQ(drawing.cursor(), std::nullopt);
  EXPECT_EQ(drawing.present(menuScreen()), tooSmallNotice(small));
}

}  // namespace
