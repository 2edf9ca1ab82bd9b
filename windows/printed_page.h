// Where the sheet's lines go on a printed page: a fixed-pitch font whose
// characters are as wide as 80 of them fit between the page's margins, one
// line under the other from the top margin, a new page when the lines no
// longer fit. Sizes are in the printer's device units. Pure code, tested
// on every system.
#pragma once

// What the printer's device context says about its page.
struct PageGeometry {
  int paperWidth = 0;        // the whole sheet of paper
  int paperHeight = 0;
  int printableLeft = 0;     // where the printable area starts on the paper
  int printableTop = 0;
  int printableWidth = 0;
  int printableHeight = 0;
  int unitsPerInchAcross = 0;
  int unitsPerInchDown = 0;
};

struct PageLayout {
  int characterWidth = 0;   // the font's cell width: 80 of them fit
  int fontHeight = 0;       // the font's em height
  int lineHeight = 0;       // from one line to the next
  int left = 0;             // the first column's left edge, in printable-area coordinates
  int top = 0;              // the first line's top edge, likewise
  int linesPerPage = 1;
};

inline constexpr int printedColumns = 80;

// The layout of a page: margins of half an inch from the paper's edges,
// or the printable area's edge where that lies further in.
PageLayout layoutOfPage(const PageGeometry& page);

// The top edge of line `line` (0 the first of the job) on its page, and
// whether it begins a new page.
int lineTop(const PageLayout& layout, int line);
bool lineStartsPage(const PageLayout& layout, int line);
