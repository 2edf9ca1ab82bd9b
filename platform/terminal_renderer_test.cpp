/*
 * Tests the renderer by playing its output into a small terminal model and comparing the result
 * with the screen it was given. Bytes from frame go through run, which splits them into text for
 * print and escape sequences for control; expectShows then compares cells and cursor. Renderer and
 * fake terminal both carry state from frame to frame, so every frame meant for a terminal must be
 * run on it, in order. A few tests compare the bytes directly instead, where the point is how
 * little is sent.
 */
#include "platform/terminal_renderer.h"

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
// send. Anything else, a wrap at the right edge or a write outside the
// terminal fails the test.
struct FakeTerminal {
  struct Glyph {
    char32_t character = U' ';
    // The default of -1 matches no entry of ansiOfPc, so a cell whose colours were never set fails
    // the comparison instead of passing as black.
    int foreground = -1;  // ANSI index, -1 default
    int background = -1;
    bool blink = false;
  };
  int rows;
  int columns;
  std::vector<std::vector<Glyph>> cells;
  int row = 1, column = 1;
  // Set after a glyph lands in the last column. The column stays there, and only an absolute
  // position (H) clears the flag; text or a relative move before that fails the test.
  bool wrapPending = false;
  Glyph pen;
  bool cursorVisible = true;
  int cursorStyle = 0;

  FakeTerminal(int rowCount, int columnCount)
      : rows(rowCount), columns(columnCount), cells(static_cast<std::size_t>(rowCount), std::vector<Glyph>(static_cast<std::size_t>(columnCount))) {}

  Glyph& at(int r, int c) { return cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]; }

  void sgr(const std::vector<int>& codes) {
    for (int code : codes) {
      // Zero puts both colours back to -1, so the order of codes matters: "0;40" leaves a black
      // background and no known foreground.
      if (code == 0) pen = Glyph{};
      else if (code == 5) pen.blink = true;
      else if (code == 25) pen.blink = false;
      else if (code >= 30 && code <= 37) pen.foreground = code - 30;
      else if (code >= 90 && code <= 97) pen.foreground = code - 90 + 8;
      else if (code >= 40 && code <= 47) pen.background = code - 40;
      else ADD_FAILURE() << "unexpected SGR " << code;
    }
  }

  // Carries out one escape sequence that run has already taken apart. The parameters are split at
  // semicolons, and the private and space forms are dealt with before the switch because their
  // final letters mean something else there.
  void control(char final, const std::string& parameters, bool isPrivate, bool hasSpace) {
    std::vector<int> numbers;
    std::size_t start = 0;
    for (;;) {
      std::size_t end = parameters.find(';', start);
      std::string part = parameters.substr(start, end - start);
      // An omitted parameter is stored as -1, so that number can tell it from a written 0 and use
      // the fallback: a bare "H" goes to row 1, column 1.
      numbers.push_back(part.empty() ? -1 : std::stoi(part));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // Also covers parameters beyond the end of the list, as with the missing count in a bare "C",
    // which moves by one.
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
      case 'J':
        ASSERT_EQ(number(0, 0), 2);
        // Erased cells take the pen's background, so the renderer has to select black before it
        // clears; otherwise they would hold -1 here. The cursor does not move.
        for (auto& line : cells)
          for (Glyph& glyph : line) glyph = Glyph{U' ', -1, pen.background, false};
        break;
      case 'm':
        // In SGR an omitted parameter means 0, a reset, so the -1 marks are raised to 0 first.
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
    if (column == columns) wrapPending = true;
    else ++column;
  }

  // A failed ASSERT leaves only the function it stands in: after one in control or print this loop
  // goes on with the next bytes, and later failures may just follow from the first.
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
        // The cursor style sequence has a space before its final letter, as in "ESC [ 3 SPACE q".
        bool hasSpace = i < bytes.size() && bytes[i] == ' ';
        if (hasSpace) ++i;
        ASSERT_LT(i, bytes.size());
        control(bytes[i++], parameters, isPrivate, hasSpace);
        continue;
      }
      // Line feeds, carriage returns and the like would move a real terminal's cursor behind the
      // renderer's back.
      ASSERT_GE(byte, 0x20) << "control byte " << int(byte);
      char32_t value = byte;
      std::size_t size = 1;
      // The lead byte gives the length and the top bits; the loop below adds six bits per
      // following byte. E2 95 94 goes 0x2, 0x95, 0x2554, the double-line corner.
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
    // Only the part that model and terminal share is compared, so either may be the larger one.
    for (int r = 1; r <= std::min(rows, screenRows); ++r) {
      for (int c = 1; c <= std::min(columns, screenColumns); ++c) {
        const Cell& cell = screen.at(r, c);
        const Glyph& glyph = at(r, c);
        const int background = ansiOfPc[attributeBackground(cell.attribute)];
        ASSERT_EQ(glyph.background, background) << context << " background at " << r << "," << c;
        if (cell.character == ' ' || cell.character == 0) {
          ASSERT_EQ(glyph.character, U' ') << context << " at " << r << "," << c;
          continue;
        }
        ASSERT_EQ(glyph.character, glyphOfCp437(cell.character)) << context << " at " << r << "," << c;
        ASSERT_EQ(glyph.foreground, ansiOfPc[attributeForeground(cell.attribute)]) << context << " at " << r << "," << c;
        ASSERT_EQ(glyph.blink, attributeBlinks(cell.attribute)) << context << " at " << r << "," << c;
      }
    }
    const bool shown = screen.cursorShape != CursorShape::hidden;
    ASSERT_EQ(cursorVisible, shown) << context;
    // The position is compared unclamped, so a screen with a visible cursor must have it inside
    // the terminal. For a hidden cursor the position is not checked.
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

void put(Screen& screen, int row, int column, std::string_view text, std::uint8_t attribute) {
  // The cast keeps bytes above 0x7F, such as 0xDB, as character codes 128 to 255 where char is
  // signed. Nothing wraps: the text must end within the row.
  for (char c : text) screen.at(row, column++) = Cell{static_cast<std::uint8_t>(c), attribute};
}

// The cursor shape keeps its default, hidden; tests that need a visible cursor set it themselves.
Screen mainMenuScreen() {
  Screen screen = blankScreen(15);
  for (int row = 1; row <= 12; ++row) put(screen, row, 1, mainMenuRows[static_cast<std::size_t>(row - 1)], 15);
  screen.cursorRow = 12;
  screen.cursorColumn = 7;
  return screen;
}

TEST(TerminalRenderer, FirstFrameClearsTheTerminalAndShowsTheModel) {
  TerminalRenderer renderer;
  renderer.redrawAll({30, 100});
  FakeTerminal terminal(30, 100);
  for (auto& line : terminal.cells)
    for (auto& glyph : line) glyph.character = U'#';  // what the shell left
  const Screen menu = mainMenuScreen();
  terminal.run(renderer.frame(menu));
  terminal.expectShows(menu, "main menu");
  // Outside the model's 80 x 25 the terminal is cleared too.
  EXPECT_EQ(terminal.at(26, 1).character, U' ');
  EXPECT_EQ(terminal.at(1, 81).character, U' ');
  EXPECT_EQ(terminal.at(30, 100).character, U' ');
}

TEST(TerminalRenderer, UnchangedScreenWritesNothing) {
  TerminalRenderer renderer;
  renderer.redrawAll({25, 80});
  const Screen menu = mainMenuScreen();
  renderer.frame(menu);
  EXPECT_EQ(renderer.frame(menu), "");
  // A colour change of blanks alone shows nothing different either.
  Screen recoloured = menu;
  // Attributes 15 and 7 share background 0, so this changes nothing visible as long as these
  // columns of row 5 are blank in the menu.
  for (int column = 25; column <= 80; ++column) recoloured.at(5, column).attribute = 7;
  EXPECT_EQ(renderer.frame(recoloured), "");
}

TEST(TerminalRenderer, ChangedCellIsSentAlone) {
  TerminalRenderer renderer;
  renderer.redrawAll({25, 80});
  Screen menu = mainMenuScreen();
  renderer.frame(menu);
  menu.at(3, 1).character = '9';
  // One absolute move, the glyph, and the way back to the model's cursor, which is followed even
  // while hidden. No colour is sent, since 15 is still in force.
  EXPECT_EQ(renderer.frame(menu), "\x1b[3;1H9\x1b[12;7H");
  // A blank between the cursor and the change is cheaper to write again
  // than to skip.
  menu.at(12, 8).character = 'x';
  // Depends on the frame before, which left the cursor at column 7. The gap of one costs one byte
  // as a space but three as a move. Column 9 back to 7 is a backward step, so a full position
  // follows.
  EXPECT_EQ(renderer.frame(menu), " x\x1b[12;7H");
}

TEST(TerminalRenderer, EveryColourAndBlinkAsSgr) {
  TerminalRenderer renderer;
  renderer.redrawAll({25, 80});
  FakeTerminal terminal(25, 80);
  Screen screen = blankScreen(7);
  for (int attribute = 0; attribute < 256; ++attribute) {
    // Sixteen attributes to a row, three columns each: 0x9E (158) goes to row 10, column 43. The
    // last group ends at column 48, well inside the screen.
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
  screen.at(1, 1).character = 1;
  screen.at(1, 2).character = 127;
  screen.at(1, 3).character = 0xC9;
  const std::string bytes = renderer.frame(screen);
  // The three cells share one attribute, so no colour sequence comes between their glyphs and a
  // single search finds them in a row.
  EXPECT_NE(bytes.find("\u263A\u2302\u2554"), std::string::npos);
}

TEST(TerminalRenderer, CursorShownOnlyWhenTheModelSaysSo) {
  TerminalRenderer renderer;
  renderer.redrawAll({25, 80});
  FakeTerminal terminal(25, 80);
  Screen screen = mainMenuScreen();
  terminal.run(renderer.frame(screen));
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
  std::string bytes = renderer.frame(screen);
  EXPECT_EQ(bytes.find("\x1b[?25l"), std::string::npos);
  terminal.run(bytes);
  terminal.expectShows(screen, "typed");
  put(screen, 14, 1, "AB", 15);
  put(screen, 15, 1, "CD", 15);
  bytes = renderer.frame(screen);
  // rfind with position 0 tests for a prefix: the cursor must be hidden before anything is drawn.
  EXPECT_EQ(bytes.rfind("\x1b[?25l", 0), 0u);
  terminal.run(bytes);
  terminal.expectShows(screen, "two rows");
  screen.cursorShape = CursorShape::hidden;
  terminal.run(renderer.frame(screen));
  terminal.expectShows(screen, "hidden again");
}

TEST(TerminalRenderer, SmallerTerminalShowsWhatFitsAndNeverScrolls) {
  // Row 25 and the bottom right cell of the model are filled, so any wrap
  // or scroll would show in the fake terminal.
  for (TerminalSize size : {TerminalSize{24, 80}, TerminalSize{25, 80}, TerminalSize{10, 40}, TerminalSize{30, 100}}) {
    TerminalRenderer renderer;
    renderer.redrawAll(size);
    FakeTerminal terminal(size.rows, size.columns);
    Screen screen = blankScreen(15);
    for (int row = 1; row <= screenRows; ++row) {
      // Neighbouring cells differ, so text displaced by one row or one column puts a wrong letter
      // in the cells it reaches.
      for (int column = 1; column <= screenColumns; ++column) screen.at(row, column).character = static_cast<std::uint8_t>('A' + (row + column) % 26);
    }
    terminal.run(renderer.frame(screen));
    terminal.expectShows(screen, std::to_string(size.rows) + "x" + std::to_string(size.columns));
  }
}

TEST(TerminalRenderer, RandomChangesKeepTheTerminalInStep) {
  // The fixed seed makes each run repeat the same changes, so a failing step can be reproduced.
  std::mt19937 random(12345);
  TerminalRenderer renderer;
  renderer.redrawAll({25, 80});
  FakeTerminal terminal(25, 80);
  Screen screen = mainMenuScreen();
  terminal.run(renderer.frame(screen));
  // Two attributes are on background 0 and five on background 1, four of these blinking.
  // Neighbours therefore often differ in just one property, which exercises the partial colour
  // changes.
  const std::uint8_t attributes[] = {7, 15, 0x93, 0x98, 0x9E, 0x9F, 0x17};
  for (int step = 0; step < 300; ++step) {
    const int changes = static_cast<int>(random() % 40);
    for (int i = 0; i < changes; ++i) {
      Cell& cell = screen.at(1 + static_cast<int>(random() % 25), 1 + static_cast<int>(random() % 80));
      cell.character = random() % 3 == 0 ? ' ' : static_cast<std::uint8_t>(random() % 256);
      cell.attribute = attributes[random() % 7];
    }
    screen.cursorRow = 1 + static_cast<int>(random() % 24);
    screen.cursorColumn = 1 + static_cast<int>(random() % 80);
    // Relies on CursorShape having exactly three values, numbered from 0.
    screen.cursorShape = static_cast<CursorShape>(random() % 3);
    if (step == 150) {
      renderer.redrawAll({25, 80});  // as after a resize
      // Replaced together with redrawAll, since the new terminal has forgotten everything: its
      // cells have no known background and its cursor style is 0. It matches again only if the
      // next frame clears, redraws and sends the cursor shape anew.
      terminal = FakeTerminal(25, 80);
    }
    terminal.run(renderer.frame(screen));
    terminal.expectShows(screen, "step " + std::to_string(step));
    // The assertions in the helpers end only the helper, so without this check the remaining steps
    // would run on and repeat the failure.
    if (testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
