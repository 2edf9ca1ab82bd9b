/*
 * Runs layoutOfPage over a table of page geometries and checks limits that hold for each of them,
 * then exact sizes for two of them. The last test fills a layout by hand to check the paging of
 * lines apart from the geometry.
 */
#include "windows/printed_page.h"

#include <gtest/gtest.h>

namespace {

struct PageRow {
  // Streamed into the failure messages to tell which page broke a limit.
  const char* what;
  PageGeometry page;
};

// Papers and printers as device contexts report them.
const PageRow pages[] = {
    {"A4 at 600 dpi", {4960, 7016, 100, 100, 4760, 6816, 600, 600}},
    {"Letter at 300 dpi", {2550, 3300, 50, 50, 2450, 3200, 300, 300}},
    {"Letter, wide unprintable edges", {2550, 3300, 225, 300, 2100, 2700, 300, 300}},
    {"A4 at 600 x 1200 dpi", {4960, 14032, 100, 200, 4760, 13632, 600, 1200}},
    {"A5 landscape at 300 dpi", {2480, 1748, 0, 0, 2480, 1748, 300, 300}},
    {"PDF printer, no unprintable edge", {4958, 7017, 0, 0, 4958, 7017, 600, 600}},
};

TEST(PrintedPage, EightyColumnsAndFourteenLinesFitWithinTheMarginsAndThePrintableArea) {
  for (const PageRow& row : pages) {
    const PageGeometry& page = row.page;
    const PageLayout layout = layoutOfPage(page);
    // Dividing by 80 drops a remainder of at most 79 units, so the text ends less than 80 units
    // short of its limit: on the first page 4360 / 80 gives 54 and leaves 40.
    const int right = layout.left + printedColumns * layout.characterWidth;  // printable-area coordinates
    // Zero is reached where the unprintable edge, 225 units on one Letter page, is wider than the
    // half inch of 150.
    EXPECT_GE(layout.left, 0) << row.what;
    EXPECT_LE(right, page.printableWidth) << row.what;
    EXPECT_GE(page.printableLeft + layout.left, page.unitsPerInchAcross / 2) << row.what;
    EXPECT_LE(page.printableLeft + right, page.paperWidth - page.unitsPerInchAcross / 2) << row.what;
    // The margins are no wider than they must be: a 81st column would not fit.
    EXPECT_GT(page.printableLeft + right + printedColumns,
              std::min(page.paperWidth - page.unitsPerInchAcross / 2, page.printableLeft + page.printableWidth))
        << row.what;
    const int bottom = lineTop(layout, layout.linesPerPage - 1) + layout.lineHeight;
    EXPECT_GE(page.printableTop + layout.top, page.unitsPerInchDown / 2) << row.what;
    EXPECT_LE(bottom, page.printableHeight) << row.what;
    EXPECT_LE(page.printableTop + bottom, page.paperHeight - page.unitsPerInchDown / 2) << row.what;
    // A5 landscape holds the fewest lines: 1448 units between the margins, at 54 a line, make 26.
    EXPECT_GE(layout.linesPerPage, 14) << row.what;
    EXPECT_LT(layout.lineHeight, layout.fontHeight * 2) << row.what;
  }
}

// The rows are picked by index, so the first and fourth have to stay the same paper at 600 and
// 1200 units per inch down.
TEST(PrintedPage, TheFontKeepsItsShapeWhereThePrinterHasMoreUnitsDown) {
  const PageLayout square = layoutOfPage(pages[0].page);
  const PageLayout tall = layoutOfPage(pages[3].page);
  EXPECT_EQ(tall.characterWidth, square.characterWidth);
  EXPECT_EQ(tall.fontHeight, 2 * square.fontHeight);
  EXPECT_EQ(square.characterWidth, 54);  // (4960 - 600) / 80, rounded down
  EXPECT_EQ(square.fontHeight, 90);      // a cell is 3/5 of the em
}

TEST(PrintedPage, LinesRunDownThePageAndGoOnOnTheNext) {
  PageLayout layout;
  layout.top = 200;
  layout.lineHeight = 100;
  layout.linesPerPage = 3;
  const int tops[] = {200, 300, 400, 200, 300};
  const bool starts[] = {false, false, false, true, false};
  for (int line = 0; line < 5; ++line) {
    EXPECT_EQ(lineTop(layout, line), tops[line]) << line;
    EXPECT_EQ(lineStartsPage(layout, line), starts[line]) << line;
  }
}

}  // namespace
