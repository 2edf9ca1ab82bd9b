/*
 * Checks the limits of the size test and the exact bytes of the notice, whole and cut.
 */
#include "terminal_frames/too_small_notice.h"

#include <gtest/gtest.h>

namespace {

TEST(TooSmallNotice, TheGameNeedsEightyColumnsAndTwentyFourRows) {
  struct Case {
    int rows;
    int columns;
    bool tooSmall;
  };
  // The smallest size itself passes, and one row or one column less fails.
  for (const Case& c : {Case{25, 80, false}, Case{24, 80, false}, Case{50, 200, false}, Case{23, 80, true},
                        Case{24, 79, true}, Case{20, 60, true}, Case{1, 1, true}}) {
    EXPECT_EQ(tooSmallForScreen({c.rows, c.columns}), c.tooSmall) << c.columns << " x " << c.rows;
  }
}

TEST(TooSmallNotice, ClearsInDefaultColoursAndNamesBothSizes) {
  EXPECT_EQ(tooSmallNotice({20, 60}),
            "\x1b[0m\x1b[?25l\x1b[H\x1b[2J"
            "QUARTOK needs 80 x 24; this terminal is 60 x 20"
            "\x1b[2;1H");
}

// Twenty characters of text remain; the control sequences around them do not count towards the
// width.
TEST(TooSmallNotice, IsCutToANarrowTerminal) {
  // Nothing may wrap onto a second row and scroll a one-row terminal.
  EXPECT_EQ(tooSmallNotice({1, 20}), "\x1b[0m\x1b[?25l\x1b[H\x1b[2J" "QUARTOK needs 80 x 2" "\x1b[2;1H");
}

}  // namespace
