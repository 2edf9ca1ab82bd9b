/*
 * Checks the text, exit status and screen layout of the endings that stop the run early. Each
 * ending runs inside the run helper, which hands back the exit status, while the headless platform
 * records frames, waits, sleeps and output bytes for the checks that follow. Switching its input
 * or output away from the console selects the other paths of the report. The closing steps are
 * checked through a counter that one of them raises.
 */
#include "shell/fatal_error.h"

#include <gtest/gtest.h>

#include "shell/call_sites.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "shell/program_end.h"
#include "testing/expected_screens.h"
#include "testing/screen_testing.h"

namespace {

class FatalErrorTest : public ScreenTest {};

// The messages are looked up by the numeric value of the error, so a reordered enum or table would
// pair an error with the wrong text; this test catches that.
TEST(FatalErrorMessages, EveryMessageWordForWord) {
  const std::pair<FatalError, const char*> cases[] = {
      {FatalError::badFileName, "Bad file name"},
      {FatalError::pathNotFound, "Path not found"},
      {FatalError::fileNotFound, "File not found"},
      {FatalError::tooManyFiles, "Too many files"},
      {FatalError::permissionDenied, "Permission denied"},
      {FatalError::pathFileAccessError, "Path/File access error"},
      {FatalError::diskFull, "Disk full"},
      {FatalError::inputPastEndOfFile, "Input past end of file"},
      {FatalError::overflow, "Overflow"},
      {FatalError::deviceUnavailable, "Device unavailable"},
      {FatalError::diskNotReady, "Disk not ready"},
      {FatalError::diskMediaError, "Disk-media error"},
      {FatalError::deviceTimeout, "Device timeout"},
      {FatalError::outOfPaper, "Out of paper"},
      {FatalError::deviceFault, "Device fault"},
      {FatalError::deviceIoError, "Device I/O error"},
      {FatalError::breakKey, "*Break*"},
  };
  for (const auto& [error, message] : cases) EXPECT_EQ(fatalErrorMessage(error), message);
}

// The module name is padded to eight characters and the next piece begins with a blank, hence two
// blanks. The offset 0x00EF shows that leading zeros are kept.
TEST(FatalErrorMessages, ReportLineHasTwoBlanksAfterTheModuleAndUpperCaseHex) {
  EXPECT_EQ(reportLine(FatalError::fileNotFound, CallSite{0x7ABC, 0x00EF}),
            "File not found in module QUARTOK  at address 7ABC:00EF");
}

TEST_F(FatalErrorTest, RedirectedOutputGetsExactlyTheReportBytesAndNoWait) {
  headless.outputConsole = false;
  headless.type("x");  // a key that must not be read
  RunResult result = run([] { reportFatalError(FatalError::diskFull, CallSite{0x7000, 0x0050}); });
  EXPECT_EQ(result.exitStatus, fatalExitStatus);
  EXPECT_EQ(headless.standardOutput, redirectedReport("Disk full", "7000:0050"));
  EXPECT_TRUE(headless.waits.empty());
  // The key is still queued, so the ending neither read nor discarded it.
  EXPECT_EQ(headless.keys.size(), 1u);
}

TEST_F(FatalErrorTest, RedirectedInputShowsTheReportWithoutTheWait) {
  headless.inputConsole = false;
  moveCursor(13, 5);
  RunResult result = run([] { reportFatalError(FatalError::fileNotFound, callSites::fileOpenLoad); });
  EXPECT_EQ(result.exitStatus, fatalExitStatus);
  // The report first ends the line the cursor is on, so from row 13 it lands on row 14, in column
  // 1.
  EXPECT_EQ(rowTrimmed(headless.lastFrame, 14), reportLine(FatalError::fileNotFound, callSites::fileOpenLoad));
  // The key prompt would stand here, two rows below the report, had the wait taken place.
  EXPECT_EQ(rowTrimmed(headless.lastFrame, 16), "");
  EXPECT_TRUE(headless.waits.empty());
  EXPECT_TRUE(headless.standardOutput.empty());
}

TEST_F(FatalErrorTest, AtTheConsoleTheReportWaitsForAFreshKey) {
  setColor(19);
  moveCursor(13, 1);
  printText("? NOBODY");
  endLine();  // a line entry ends with a line end
  // The ending discards queued keys just before it waits, so neither of these can answer the
  // prompt.
  headless.type("ab");  // typed before the report: discarded, not the answer
  headless.endOfInputIsReported = true;
  RunResult result = run([] { reportFatalError(FatalError::fileNotFound, callSites::fileOpenLoad); });
  EXPECT_EQ(result.exitStatus, fatalExitStatus);
  ASSERT_EQ(headless.waits.size(), 1u);
  const Screen& shown = headless.waits[0];
  EXPECT_EQ(rowTrimmed(shown, 13), "? NOBODY");
  // The line entry's own line end leads to row 14 and the report adds another, which leaves this
  // row empty.
  EXPECT_EQ(rowTrimmed(shown, 14), "");
  EXPECT_EQ(rowTrimmed(shown, 15), reportText("File not found", "7000:0040"));
  EXPECT_EQ(rowTrimmed(shown, 16), "");
  EXPECT_EQ(rowTrimmed(shown, 17), hitAnyKeyLine);
  EXPECT_EQ(cellColor(shown, 15, 1), 19);  // in the colour of the moment
  EXPECT_EQ(shown.cursorRow, 17);
  // The prompt has 31 characters and starts in column 1, so the cursor rests in column 32.
  EXPECT_EQ(shown.cursorColumn, 32);
  EXPECT_EQ(shown.cursorShape, CursorShape::hidden);
  EXPECT_EQ(headless.sleeps, std::vector<int>{200});
  EXPECT_GE(headless.discards, 1);
}

int closed = 0;
void countClose() { ++closed; }

TEST_F(FatalErrorTest, TheEndingRunsEveryClosingStepOnce) {
  // The counter outlives a single test, so each test that uses it starts from zero.
  closed = 0;
  addClosingStep(countClose);
  // Adding the same function again must not make it run twice.
  addClosingStep(countClose);
  headless.outputConsole = false;
  (void)run([] { reportFatalError(FatalError::deviceFault, callSites::printerWrite); });
  EXPECT_EQ(closed, 1);
}

TEST_F(FatalErrorTest, AFreshCaseRunsNoClosingStepOfTheCaseBefore) {
  closed = 0;
  addClosingStep(countClose);
  // Must drop the step added above; otherwise the run below would raise the counter to 1.
  reset();
  headless.outputConsole = false;
  (void)run([] { reportFatalError(FatalError::deviceFault, callSites::printerWrite); });
  EXPECT_EQ(closed, 0);
}

TEST_F(FatalErrorTest, BreakWritesAfterTheTextWithNoEmptyLineAndEndsWith130) {
  moveCursor(2, 1);
  printText("? 12");
  headless.type("zz");
  headless.endOfInputIsReported = true;
  RunResult result = run([] { reportBreak(); });
  EXPECT_EQ(result.exitStatus, breakExitStatus);
  const Screen& shown = headless.waits.at(0);
  // Unlike the report, the break starts with no line end, so its text joins the typed line and the
  // prompt follows on the very next row.
  EXPECT_EQ(rowTrimmed(shown, 2), "? 12*Break*");
  EXPECT_EQ(rowTrimmed(shown, 3), hitAnyKeyLine);
  EXPECT_EQ(shown.cursorShape, CursorShape::hidden);
}

}  // namespace
