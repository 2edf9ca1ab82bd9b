/*
 * Turns a whole-screen or cursor comparison into a gtest result that says what differed. The first
 * row that differs ends the comparison, so a failure names one row.
 */
#include "testing/screen_expectations.h"

#include "testing/screen_testing.h"

testing::AssertionResult screenShows(const Screen& screen, const std::vector<std::string>& rows) {
  for (int row = 1; row <= screenRows; ++row) {
    // Screen rows count from 1 and the vector from 0: given two expected rows, row 2 reads rows[1]
    // and row 3 onward must be blank.
    std::string expected = row <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row - 1)] : "";
    std::string shown = rowTrimmed(screen, row);
    if (shown != expected) {
      return testing::AssertionFailure() << "row " << row << " shows \"" << shown << "\", expected \"" << expected << "\"";
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult cursorAt(const Screen& screen, int row, int column) {
  if (screen.cursorRow == row && screen.cursorColumn == column) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "cursor at row " << screen.cursorRow << ", column " << screen.cursorColumn
                                     << ", expected row " << row << ", column " << column;
}
