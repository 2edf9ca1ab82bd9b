#include "windows/printed_page.h"

#include <algorithm>

namespace {

// A fixed-pitch font's character cell is 3/5 of its em; its lines are 6/5.
constexpr int cellPerEmNumerator = 3;
constexpr int cellPerEmDenominator = 5;

struct Edges {
  int start;  // in printable-area coordinates
  int size;
};

// The room between margins of half an inch, kept within the printable area.
Edges withinMargins(int paper, int printableStart, int printableSize, int unitsPerInch) {
  const int margin = unitsPerInch / 2;
  const int start = std::max(margin, printableStart);
  const int end = std::min(paper - margin, printableStart + printableSize);
  return {start - printableStart, std::max(end - start, 0)};
}

}  // namespace

PageLayout layoutOfPage(const PageGeometry& page) {
  const Edges across = withinMargins(page.paperWidth, page.printableLeft, page.printableWidth, page.unitsPerInchAcross);
  const Edges down = withinMargins(page.paperHeight, page.printableTop, page.printableHeight, page.unitsPerInchDown);
  PageLayout layout;
  layout.characterWidth = std::max(across.size / printedColumns, 1);
  // Heights are in the printer's units down, which may differ from across.
  const int unitsAcross = std::max(page.unitsPerInchAcross, 1);
  const int unitsDown = std::max(page.unitsPerInchDown, 1);
  layout.fontHeight =
      std::max(layout.characterWidth * cellPerEmDenominator * unitsDown / (cellPerEmNumerator * unitsAcross), 1);
  layout.lineHeight = layout.fontHeight * 6 / 5;
  layout.left = across.start;
  layout.top = down.start;
  layout.linesPerPage = std::max(down.size / layout.lineHeight, 1);
  return layout;
}

int lineTop(const PageLayout& layout, int line) {
  return layout.top + (line % layout.linesPerPage) * layout.lineHeight;
}

bool lineStartsPage(const PageLayout& layout, int line) { return line > 0 && line % layout.linesPerPage == 0; }
