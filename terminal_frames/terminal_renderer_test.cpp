/*
 * Checks that the bytes TerminalRenderer produces leave a terminal showing the screen model.
 * FakeTerminal plays those bytes back: run splits them into controls and characters, control and
 * print change the cells, pen and cursor, and expectShows compares the outcome with a Screen. The
 * renderer is given a size with redrawAll before its first frame, and later frames must go to the
 * same terminal in order, because they hold only the differences. RendererOnTerminal repeats its
 * tests for both ways of erasing, while the plain tests mostly pin down exact bytes.
 */
#include "terminal_frames/terminal_renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "testing/expected_screens.h"

namespace {

// ANSI colour index of each PC colour (PC: black, blue, green, cyan, red,
// magenta, brown, white; then the bright eight).
constexpr int ansiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// A small model of an ANSI terminal: just the controls the renderer may
// send. Anything else, a wrap at the right edge, a scroll or a write
// outside the terminal fails the test. It erases (EL, ED) either in the
// current background (back-colour erase) or in a default colour of its own
// (-1), which matches no colour of the model.
struct FakeTerminal {
  // Colours are ANSI indexes. The -1 of a fresh glyph makes a cell that was cleared but never
  // painted in a model colour fail the background check in expectShows.
  struct Glyph {
    char32_t character = U' ';
    int foreground = -1;  // ANSI index, -1 default
    int background = -1;
    bool blink = false;
  };
  int rows;
  int columns;
  EraseColor erase;
  int scrollTop = 1, scrollBottom;  // the scroll region
  std::vector<std::vector<Glyph>> cells;
  int row = 1, column = 1;
  // A character in the last column leaves the cursor on it, waiting: the next one would go to the
  // following row. A position, a scroll region reset or a carriage return ends the wait; text, a
  // line feed, C, K and erase below must not come during it.
  bool wrapPending = false;
  Glyph pen;
  bool cursorVisible = true;
  int cursorStyle = 0;

  FakeTerminal(int rowCount, int columnCount, EraseColor eraseColor = EraseColor::terminalDefault)
      : rows(rowCount), columns(columnCount), erase(eraseColor), scrollBottom(rowCount), cells(static_cast<std::size_t>(rowCount), std::vector<Glyph>(static_cast<std::size_t>(columnCount))) {}

  // Rows and columns count from 1 as in the control sequences, the vectors from 0, so callers must
  // pass positions inside the terminal.
  Glyph& at(int r, int c) { return cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]; }

  // What another program left: text everywhere and a scroll region.
  void leftByAnotherProgram() {
    for (auto& line : cells)
      for (auto& glyph : line) glyph.character = U'#';
    // With the region ending at row 6, a line feed there would scroll. A frame that goes down by
    // line feeds therefore has to reset the region first, or run reports a failure.
    scrollTop = 2;
    scrollBottom = std::min(rows, 6);
    row = 4;
    column = 3;
  }

  void eraseCells(int r, int fromColumn, int toColumn) {
    // Both end columns are included. With SGR 44 in force the blanks get background 4 under
    // back-colour erase and -1 otherwise; the pen's foreground and blink are not carried over.
    for (int c = fromColumn; c <= toColumn; ++c) at(r, c) = Glyph{U' ', -1, erase == EraseColor::currentBackground ? pen.background : -1, false};
  }

  // Codes act from left to right on the pen that print copies, so a reset has to come first:
  // 0;5;37;44 ends as blinking, foreground 7, background 4. The bright codes map to 8 to 15, 91
  // giving 9.
  void sgr(const std::vector<int>& codes) {
    for (int code : codes) {
      if (code == 0) pen = Glyph{};
      else if (code == 5) pen.blink = true;
      else if (code == 25) pen.blink = false;
      else if (code >= 30 && code <= 37) pen.foreground = code - 30;
      else if (code >= 90 && code <= 97) pen.foreground = code - 90 + 8;
      else if (code >= 40 && code <= 47) pen.background = code - 40;
      else ADD_FAILURE() << "unexpected SGR " << code;
    }
  }

  void control(char final, const std::string& parameters, bool isPrivate, bool hasSpace) {
    std::vector<int> numbers;
    std::size_t start = 0;
    for (;;) {
      std::size_t end = parameters.find(';', start);
      // On the last parameter end is npos and the length is huge; substr cuts it at the end of the
      // string. "3;1" gives 3 and 1, and an empty string gives the single entry -1.
      std::string part = parameters.substr(start, end - start);
      numbers.push_back(part.empty() ? -1 : std::stoi(part));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // Covers a parameter that is absent as well as one left empty, so H alone means row 1, column
    // 1.
    auto number = [&](std::size_t i, int fallback) { return i < numbers.size() && numbers[i] >= 0 ? numbers[i] : fallback; };
    if (isPrivate) {
      ASSERT_EQ(number(0, 0), 25) << "only DECTCEM is expected";
      cursorVisible = final == 'h';
      return;
    }
    if (hasSpace) {
      ASSERT_EQ(final, 'q');
      cursorStyle = number(0, 0);
      return;
    }
    switch (final) {
      case 'H':
        row = number(0, 1);
        column = number(1, 1);
        ASSERT_TRUE(row >= 1 && row <= rows && column >= 1 && column <= columns) << row << ";" << column;
        wrapPending = false;
        break;
      case 'C':
        ASSERT_FALSE(wrapPending) << "a move relative to a cursor waiting at the edge";
        column = std::min(columns, column + number(0, 1));
        break;
      case 'r':
        ASSERT_TRUE(parameters.empty()) << "only the reset of the scroll region is expected";
        scrollTop = 1;
        scrollBottom = rows;
        // Resetting the region also homes the cursor; a renderer that still counted on the old
        // position would draw in the wrong place.
        row = 1;
        column = 1;
        wrapPending = false;
        break;
      case 'K':
        ASSERT_EQ(number(0, 0), 0) << "only erase to the end of the line is expected";
        // The cursor is still on the last column while it waits, so erasing from it would blank
        // the character just written there.
        ASSERT_FALSE(wrapPending) << "an erase at a cursor waiting at the edge";
        eraseCells(row, column, columns);
        break;
      case 'J':
        // Erasing everything does not move the cursor, so a frame still has to position itself
        // before it draws.
        if (number(0, 0) == 2) {
          for (int r = 1; r <= rows; ++r) eraseCells(r, 1, columns);
          break;
        }
        ASSERT_EQ(number(0, 0), 0) << "only erase below and erase all are expected";
        ASSERT_FALSE(wrapPending) << "an erase at a cursor waiting at the edge";
        eraseCells(row, column, columns);
        for (int r = row + 1; r <= rows; ++r) eraseCells(r, 1, columns);
        break;
      case 'm':
        // An empty parameter arrives as -1 and counts as 0 here, which makes a bare m a full
        // reset.
        for (int& n : numbers) n = std::max(n, 0);
        sgr(numbers);
        break;
      default: ADD_FAILURE() << "unexpected control " << final;
    }
  }

  void print(char32_t character) {
    ASSERT_FALSE(wrapPending) << "text written after the right edge would wrap and scroll";
    Glyph glyph = pen;
    glyph.character = character;
    at(row, column) = glyph;
    // The column never passes the edge: on 80 columns, a character in column 80 leaves column at
    // 80 with the wait set.
    if (column == columns) wrapPending = true;
    else ++column;
  }

  void run(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[');
        i += 2;
        bool isPrivate = i < bytes.size() && bytes[i] == '?';
        if (isPrivate) ++i;
        std::string parameters;
        while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) parameters += bytes[i++];
        bool hasSpace = i < bytes.size() && bytes[i] == ' ';
        if (hasSpace) ++i;
        ASSERT_LT(i, bytes.size());
        control(bytes[i++], parameters, isPrivate, hasSpace);
        continue;
      }
      if (byte == '\r') {
        // Ending the wait here is what lets a row filled to its last column be followed by a
        // carriage return and line feed.
        column = 1;
        wrapPending = false;
        ++i;
        continue;
      }
      if (byte == '\n') {
        ASSERT_FALSE(wrapPending) << "a line feed at a cursor waiting at the edge";
        ASSERT_NE(row, scrollBottom) << "a line feed that scrolls";
        ASSERT_LT(row, rows) << "a line feed below the terminal";
        // Only the row changes, as on a terminal that does not add a carriage return of its own.
        // Text meant for column 1 needs the carriage return as well.
        ++row;
        ++i;
        continue;
      }
      ASSERT_GE(byte, 0x20) << "control byte " << int(byte);
      char32_t value = byte;
      std::size_t size = 1;
      // The lead byte gives the length and the top bits, and each following byte adds six more.
      // For E2 98 BA: 2, then 2 * 64 + 0x18 = 0x98, then 0x98 * 64 + 0x3A = 0x263A.
      if (byte >= 0xF0) { value = byte & 0x07u; size = 4; }
      else if (byte >= 0xE0) { value = byte & 0x0Fu; size = 3; }
      else if (byte >= 0xC0) { value = byte & 0x1Fu; size = 2; }
      for (std::size_t k = 1; k < size; ++k) value = (value << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
      i += size;
      print(value);
    }
  }

  // The terminal shows the model: glyphs and colours of every visible
  // cell (blanks only by their background), the cursor where the model has
  // it, visible and shaped as the model says.
  void expectShows(const Screen& screen, const std::string& context) {
    // Only the part common to the terminal and the model is compared, so a 24-row terminal is not
    // blamed for a missing row 25.
    for (int r = 1; r <= std::min(rows, screenRows); ++r) {
      for (int c = 1; c <= std::min(columns, screenColumns); ++c) {
        const Cell& cell = screen.at(r, c);
        const Glyph& glyph = at(r, c);
        const int background = ansiOfPc[attributeBackground(cell.attribute)];
        ASSERT_EQ(glyph.background, background) << context << " background at " << r << "," << c;
        // Code 0 looks like a blank too, and the terminal must hold a real space for either.
        // Foreground and blink are skipped because a blank does not show them; this leaves the
        // renderer free to write blanks in whatever foreground is current.
        if (cell.character == ' ' || cell.character == 0) {
          ASSERT_EQ(glyph.character, U' ') << context << " at " << r << "," << c;
          continue;
        }
        ASSERT_EQ(glyph.character, glyphOfCp437(cell.character)) << context << " at " << r << "," << c;
        ASSERT_EQ(glyph.foreground, ansiOfPc[attributeForeground(cell.attribute)]) << context << " at " << r << "," << c;
        ASSERT_EQ(glyph.blink, attributeBlinks(cell.attribute)) << context << " at " << r << "," << c;
      }
    }
    // A hidden cursor may stand anywhere, so its position and style are compared only when it is
    // shown. Styles 3 and 1 are the blinking underline and the blinking block of DECSCUSR.
    const bool shown = screen.cursorShape != CursorShape::hidden;
    ASSERT_EQ(cursorVisible, shown) << context;
    if (shown) {
      ASSERT_EQ(row, screen.cursorRow) << context;
      ASSERT_EQ(column, screen.cursorColumn) << context;
      ASSERT_EQ(cursorStyle, screen.cursorShape == CursorShape::underline ? 3 : 1) << context;
    }
  }
};

Screen blankScreen(std::uint8_t attribute) {
  Screen screen;
  for (auto& row : screen.cells)
    for (Cell& cell : row) cell = Cell{' ', attribute};
  return screen;
}

// Writes to the right without wrapping, so the text must end by column 80: 51 blanks from column
// 30 just fit.
void put(Screen& screen, int row, int column, std::string_view text, std::uint8_t attribute) {
  for (char c : text) screen.at(row, column++) = Cell{static_cast<std::uint8_t>(c), attribute};
}

Screen mainMenuScreen() {
  Screen screen = blankScreen(15);
  for (int row = 1; row <= 12; ++row) put(screen, row, 1, mainMenuRows[static_cast<std::size_t>(row - 1)], 15);
  // Column 7 is the first one after the six characters of "WHICH:".
  screen.cursorRow = 12;
  screen.cursorColumn = 7;
  return screen;
}

// The tests that must hold on both kinds of terminal.
class RendererOnTerminal : public testing::TestWithParam<EraseColor> {
 protected:
  TerminalRenderer renderer{GetParam()};
  // Starts both sides afresh and at the same size. Taking a new terminal without the redrawAll
  // would leave the renderer sending differences against contents the new one does not have.
  FakeTerminal terminalOfSize(int rows, int columns) {
    renderer.redrawAll({rows, columns});
    return FakeTerminal(rows, columns, GetParam());
  }
};

// GoogleTest builds test names from these suffixes, so they must be unique and hold only letters,
// digits or underscores.
std::string eraseName(const testing::TestParamInfo<EraseColor>& erase) {
  return erase.param == EraseColor::currentBackground ? "BackColorErase" : "OwnEraseColor";
}

INSTANTIATE_TEST_SUITE_P(Terminals, RendererOnTerminal,
                         testing::Values(EraseColor::currentBackground, EraseColor::terminalDefault), eraseName);

TEST_P(RendererOnTerminal, FirstFrameClearsTheTerminalAndShowsTheModel) {
  // Larger than the model both ways, so the cells beyond it can be checked for leftovers.
  FakeTerminal terminal = terminalOfSize(30, 100);
  terminal.leftByAnotherProgram();
  const Screen menu = mainMenuScreen();
  terminal.run(renderer.frame(menu));
  terminal.expectShows(menu, "main menu");
  // Outside the model's 80 x 25 the terminal is cleared too.
  EXPECT_EQ(terminal.at(26, 1).character, U' ');
  EXPECT_EQ(terminal.at(1, 81).character, U' ');
  EXPECT_EQ(terminal.at(30, 100).character, U' ');
}

TEST_P(RendererOnTerminal, UnchangedScreenWritesNothing) {
  terminalOfSize(25, 80);
  const Screen menu = mainMenuScreen();
  renderer.frame(menu);
  EXPECT_EQ(renderer.frame(menu), "");
  // A colour change of blanks alone shows nothing different either.
  Screen recoloured = menu;
  // Row 5 holds 20 characters, so these columns are blank. Going from 15 to 7 changes the
  // foreground only and keeps the black background, so no visible cell differs.
  for (int column = 25; column <= 80; ++column) recoloured.at(5, column).attribute = 7;
  EXPECT_EQ(renderer.frame(recoloured), "");
}

TEST(TerminalRenderer, MainMenuGoesDownByCarriageReturnAndLineFeed) {
  TerminalRenderer renderer(EraseColor::currentBackground);
  renderer.redrawAll({25, 80});
  const std::string bytes = renderer.frame(mainMenuScreen());
  // The second line feed steps over the empty row 2, and no carriage return is needed since the
  // cursor is already in column 1.
  EXPECT_NE(bytes.find("MAIN MENU\r\n\n1) ABILITY SCORE\r\n2) RACE, CLASS\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("8) QUIT\r\n\nWHICH:"), std::string::npos) << bytes;
  // The blanks of the cleared terminal are not written again.
  EXPECT_LE(bytes.size(), 200u);
}

TEST(TerminalRenderer, ChangedCellIsSentAlone) {
  TerminalRenderer renderer;
  renderer.redrawAll({25, 80});
  Screen menu = mainMenuScreen();
  renderer.frame(menu);
  menu.at(3, 1).character = '9';
  // The whole frame is fixed here: a move, the character, and the move back to the model's cursor.
  // No SGR appears because the cell has the attribute already in force.
  EXPECT_EQ(renderer.frame(menu), "\x1b[3;1H9\x1b[12;7H");
  // A blank between the cursor and the change is cheaper to write again
  // than to skip.
  menu.at(12, 8).character = 'x';
  // The cursor stands on column 7 after the previous frame. One space reaches column 8 in a single
  // byte, where a cursor control would take at least three.
  EXPECT_EQ(renderer.frame(menu), " x\x1b[12;7H");
}

TEST(TerminalRenderer, EveryColourAndBlinkAsSgr) {
  TerminalRenderer renderer;
  renderer.redrawAll({25, 80});
  FakeTerminal terminal(25, 80);
  Screen screen = blankScreen(7);
  for (int attribute = 0; attribute < 256; ++attribute) {
    // Sixteen attributes to a row, three columns each: 0x9E is 158, so it lands on row 10, column
    // 43. The table fills rows 1 to 16 and columns 1 to 48.
    const int row = 1 + attribute / 16;
    const int column = 1 + (attribute % 16) * 3;
    put(screen, row, column, "A\x01\xdb", static_cast<std::uint8_t>(attribute));
  }
  terminal.run(renderer.frame(screen));
  terminal.expectShows(screen, "colour table");
}

TEST(TerminalRenderer, Cp437GlyphsAsUtf8) {
  TerminalRenderer renderer;
  renderer.redrawAll({25, 80});
  Screen screen = blankScreen(15);
  // Codes 1 and 127 are control characters when sent as raw bytes, so they must go out as the
  // glyphs they stand for. The expected string also requires that nothing is written between
  // neighbours of one colour.
  screen.at(1, 1).character = 1;
  screen.at(1, 2).character = 127;
  screen.at(1, 3).character = 0xC9;
  const std::string bytes = renderer.frame(screen);
  EXPECT_NE(bytes.find("\u263A\u2302\u2554"), std::string::npos);
}

TEST(TerminalRenderer, CursorShownOnlyWhenTheModelSaysSo) {
  TerminalRenderer renderer;
  renderer.redrawAll({25, 80});
  FakeTerminal terminal(25, 80);
  Screen screen = mainMenuScreen();
  terminal.run(renderer.frame(screen));
  // The fake terminal starts with its cursor visible, so the first frame has to hide it
  // explicitly.
  EXPECT_FALSE(terminal.cursorVisible);
  screen.cursorShape = CursorShape::underline;
  screen.cursorRow = 13;
  screen.cursorColumn = 3;
  terminal.run(renderer.frame(screen));
  terminal.expectShows(screen, "underline");
  screen.cursorShape = CursorShape::block;
  terminal.run(renderer.frame(screen));
  terminal.expectShows(screen, "block");
  // A change on one row (typing) leaves the cursor on; a larger one hides
  // it while drawing, then shows it again.
  put(screen, 13, 1, "? ", 15);
  // Column 2 was blank already, so only one cell differs and the cursor stays on throughout.
  std::string bytes = renderer.frame(screen);
  EXPECT_EQ(bytes.find("\x1b[?25l"), std::string::npos);
  terminal.run(bytes);
  terminal.expectShows(screen, "typed");
  put(screen, 14, 1, "AB", 15);
  put(screen, 15, 1, "CD", 15);
  bytes = renderer.frame(screen);
  // Searching backwards from position 0 can match only at the very start, so this demands that the
  // hiding comes before any drawing.
  EXPECT_EQ(bytes.rfind("\x1b[?25l", 0), 0u);
  terminal.run(bytes);
  terminal.expectShows(screen, "two rows");
  screen.cursorShape = CursorShape::hidden;
  terminal.run(renderer.frame(screen));
  terminal.expectShows(screen, "hidden again");
}

TEST_P(RendererOnTerminal, SmallerTerminalShowsWhatFitsAndNeverScrolls) {
  // Row 25 and the bottom right cell of the model are filled, so any wrap
  // or scroll would show in the fake terminal.
  for (TerminalSize size : {TerminalSize{24, 80}, TerminalSize{25, 80}, TerminalSize{10, 40}, TerminalSize{30, 100}}) {
    // The same renderer goes through all four sizes, so each pass also tests a resize, to a
    // smaller and to a larger terminal.
    FakeTerminal terminal = terminalOfSize(size.rows, size.columns);
    terminal.leftByAnotherProgram();
    Screen screen = blankScreen(15);
    for (int row = 1; row <= screenRows; ++row) {
      // Neighbouring cells differ, so text shifted by a row or a column cannot pass for the right
      // one.
      for (int column = 1; column <= screenColumns; ++column) screen.at(row, column).character = static_cast<std::uint8_t>('A' + (row + column) % 26);
    }
    terminal.run(renderer.frame(screen));
    terminal.expectShows(screen, std::to_string(size.rows) + "x" + std::to_string(size.columns));
    // Shorter rows and a blank lower half: the blanks reach the right edge.
    for (int row = 1; row <= screenRows; ++row) {
      // Row 1 keeps 20 columns and row 12 keeps 31; from row 13 on everything is blank.
      for (int column = row <= 12 ? 20 + row : 1; column <= screenColumns; ++column) screen.at(row, column).character = ' ';
    }
    terminal.run(renderer.frame(screen));
    terminal.expectShows(screen, "blanked " + std::to_string(size.rows) + "x" + std::to_string(size.columns));
  }
}

// Blank tails of rows and the blank end of the screen are erased where the
// terminal erases in the colour they need, and written elsewhere.
TEST_P(RendererOnTerminal, ErasesOnlyInTheColourTheBlanksNeed) {
  const bool erases = GetParam() == EraseColor::currentBackground;
  FakeTerminal terminal = terminalOfSize(25, 80);
  Screen screen = blankScreen(15);
  // The X cells give the later steps something to blank; columns 61 to 80 are black blanks from
  // the start.
  for (int row = 1; row <= 25; ++row) put(screen, row, 1, std::string(60, 'X'), 15);
  terminal.run(renderer.frame(screen));
  struct Step {
    const char* what;
    std::string_view erase;  // expected with back-colour erase
    // The steps build on one another: each change is applied to the screen the previous one left,
    // and its frame holds just that difference.
    void (*change)(Screen&);
  };
  // In the first step only columns 10 to 60 change, but the rest of the row is black and blank
  // already, so one erase from column 10 is right for all of it.
  const Step steps[] = {
      {"a shorter row", "\x1b[K", [](Screen& s) { put(s, 3, 10, std::string(51, ' '), 15); }},
      {"a row on blue", "\x1b[K", [](Screen& s) { put(s, 4, 1, std::string(80, ' '), 0x17); }},
      {"a blue tail after black blanks", "\x1b[K",
       [](Screen& s) {
         // An erase gives a single background, so the blue tail from column 71 cannot share one
         // with the black blanks before it.
         put(s, 5, 1, std::string(70, ' '), 0x07);
         put(s, 5, 71, std::string(10, ' '), 0x17);
       }},
      {"the lower half", "\x1b[J", [](Screen& s) {
         // Rows 14 to 25 and the end of row 13 are blank in one colour, so a single erase from row
         // 13, column 30 can cover them all.
         for (int row = 14; row <= 25; ++row) put(s, row, 1, std::string(80, ' '), 15);
         put(s, 13, 30, std::string(51, ' '), 15);
       }},
      {"the lower half on blue", "\x1b[J", [](Screen& s) {
         // These rows are blank already and only their background changes, which must still count
         // as a visible change.
         for (int row = 20; row <= 25; ++row) put(s, row, 1, std::string(80, ' '), 0x10);
       }},
      {"three blanks are written", "", [](Screen& s) { put(s, 1, 58, "   ", 15); }},
  };
  for (const Step& step : steps) {
    step.change(screen);
    // The last step blanks columns 58 to 60, where three spaces are no longer than the three bytes
    // of an erase.
    const std::string bytes = renderer.frame(screen);
    terminal.run(bytes);
    terminal.expectShows(screen, step.what);
    if (erases && !step.erase.empty()) {
      EXPECT_NE(bytes.find(step.erase), std::string::npos) << step.what;
    } else {
      EXPECT_EQ(bytes.find("\x1b[K"), std::string::npos) << step.what;
      EXPECT_EQ(bytes.find("\x1b[J"), std::string::npos) << step.what;
    }
  }
}

TEST_P(RendererOnTerminal, RandomChangesKeepTheTerminalInStep) {
  // The fixed seed makes a failing step come back when the same build runs again.
  std::mt19937 random(12345);
  FakeTerminal terminal = terminalOfSize(25, 80);
  terminal.leftByAnotherProgram();
  Screen screen = mainMenuScreen();
  terminal.run(renderer.frame(screen));
  const std::uint8_t attributes[] = {7, 15, 0x93, 0x98, 0x9E, 0x9F, 0x17};
  auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
  int erases = 0;
  for (int step = 0; step < 400; ++step) {
    const int changes = pick(40);
    for (int i = 0; i < changes; ++i) {
      Cell& cell = screen.at(1 + pick(25), 1 + pick(80));
      // A third of the changes are forced to blanks; the others take any code, including 0 and the
      // space.
      cell.character = pick(3) == 0 ? ' ' : static_cast<std::uint8_t>(pick(256));
      cell.attribute = attributes[pick(7)];
    }
    // Now and then the end of a row, or of the screen, is blanked, as a
    // line end, a clear or a shorter line does.
    const std::uint8_t blank = attributes[pick(7)];
    if (pick(3) == 0) {
      const int row = 1 + pick(25);
      const int column = 1 + pick(80);
      // The length reaches exactly to the right edge: 80 blanks from column 1, one from column 80.
      put(screen, row, column, std::string(static_cast<std::size_t>(81 - column), ' '), blank);
    }
    if (pick(8) == 0) {
      const int row = 1 + pick(25);
      for (int r = row; r <= 25; ++r) put(screen, r, 1, std::string(80, ' '), blank);
    }
    screen.cursorRow = 1 + pick(24);
    screen.cursorColumn = 1 + pick(80);
    // The cast takes the shapes to be numbered 0 to 2.
    screen.cursorShape = static_cast<CursorShape>(pick(3));
    if (step == 150) {
      // The renderer must forget what it has shown together with the terminal being replaced; the
      // frame below then has to clear and redraw everything.
      terminal = terminalOfSize(25, 80);  // as after a resize
      terminal.leftByAnotherProgram();
    }
    const std::string bytes = renderer.frame(screen);
    // Counts frames with at least one erase, not single erases. The full clear has a 2 before its
    // J and so does not match.
    erases += bytes.find("\x1b[K") != std::string::npos || bytes.find("\x1b[J") != std::string::npos;
    terminal.run(bytes);
    terminal.expectShows(screen, "step " + std::to_string(step));
    // A fatal assertion inside a helper returns from that helper only, so the loop has to stop
    // itself at the first bad step.
    if (testing::Test::HasFatalFailure()) return;
  }
  // The erasing paths ran, where the terminal allows them.
  if (GetParam() == EraseColor::currentBackground) {
    // The lower bound keeps the test from passing without having exercised erasing.
    EXPECT_GT(erases, 50);
  } else {
    EXPECT_EQ(erases, 0);
  }
}

}  // namespace
