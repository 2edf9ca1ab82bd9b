// The printed sheet against a real print spooler: a private cupsd whose
// default queue writes each job to a file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/cups_print_spooler.h"
#include "shell/call_sites.h"
#include "shell/fatal_error.h"
#include "system/private_print_spooler.h"

namespace {

const std::string startUpSheet =
    "\r\n"
    "RACE \r\n"
    "CLASS \r\n"
    "AC=  0 \r\n"
    "STRENGTH 0  \r\n"
    "INTELLEGENCE 0 \r\n"
    "WISDOM 0 \r\n"
    "DEXTERITY 0 \r\n"
    "CONSTITIUTION 0 \r\n"
    "CHARISMA 0 \r\n"
    "\r\n"
    "LEVEL 0 HIT POINTS 0 \r\n"
    "ARMOR: \r\n"
    "WEAPON: \r\n";

std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// Main menu 6, Enter at the closing prompt, then quit with any key.
const std::string printStartUpSheetAndQuit = "6\r8x";

std::string reportOutput(FatalError error, CallSite site) { return "\r\n" + reportLine(error, site) + "\r\n"; }

class PrinterSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!spooler.start()) GTEST_SKIP() << "no private print spooler: " << spooler.whyNot;
  }

  ProgramRun runQuartok(const std::string& keys) {
    return runProgram(keys, spooler.clientEnvironment(), spooler.scratch());
  }

  PrivatePrintSpooler spooler;
};

TEST_F(PrinterSystemTest, StartUpSheetLandsInTheDefaultQueueUnchanged) {
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  ProgramRun run = runQuartok(printStartUpSheetAndQuit);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  ASSERT_TRUE(spooler.waitUntilIdle());
  EXPECT_EQ(spooler.lastJob("sheet"), startUpSheet);
  EXPECT_EQ(spooler.completedJobs(), 1);
}

// A loaded name of 80 code page 437 characters fills its line exactly (the
// automatic line end, then the sheet's own) and reaches the queue as UTF-8;
// a race of 76 characters does not fit after "RACE ".
TEST_F(PrinterSystemTest, LoadedCharacterPrintsItsCodePage437NameAsUtf8) {
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  std::string name = "\x90MILE " + std::string(74, '\xC4');
  std::string race(76, 'R');
  std::string file = name + "\r\n 18 \r\n 9 \r\n 10 \r\n 13 \r\n 17 \r\n 8 \r\n 22 \r\nCHAIN MAIL\r\nLONGSWORD\r\n" +
                     race + "\r\nFIGHTER\r\n 5 \r\n 50 \r\n 3 \r\n";
  {
    std::ofstream out(spooler.scratch() + "/EMILE.PLR", std::ios::binary);
    out << file;
  }
  // Load and save menu, load, the file's name; then print and quit.
  ProgramRun run = runQuartok("72EMILE\r6\r8x");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  ASSERT_TRUE(spooler.waitUntilIdle());
  EXPECT_EQ(spooler.lastJob("sheet"), "\u00C9MILE " + repeated("\u2500", 74) +
                                          "\r\n"
                                          "\r\n"
                                          "RACE \r\n" +
                                          race +
                                          "\r\n"
                                          "CLASS FIGHTER\r\n"
                                          "AC=  5 \r\n"
                                          "STRENGTH 18 / 50  \r\n"
                                          "INTELLEGENCE 9 \r\n"
                                          "WISDOM 10 \r\n"
                                          "DEXTERITY 13 \r\n"
                                          "CONSTITIUTION 17 \r\n"
                                          "CHARISMA 8 \r\n"
                                          "\r\n"
                                          "LEVEL 3 HIT POINTS 22 \r\n"
                                          "ARMOR: CHAIN MAIL\r\n"
                                          "WEAPON: LONGSWORD\r\n");
}

TEST_F(PrinterSystemTest, TwoSheetsInOneRunAreTwoJobs) {
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  ProgramRun run = runQuartok("6\r6\r8x");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  ASSERT_TRUE(spooler.waitUntilIdle());
  EXPECT_EQ(spooler.completedJobs(), 2);
  EXPECT_EQ(spooler.lastJob("sheet"), startUpSheet);
}

// A paused queue is no failure: the job waits in it, as spooled jobs do.
TEST_F(PrinterSystemTest, PausedQueueKeepsTheSheetUntilResumed) {
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  ASSERT_TRUE(spooler.pause("sheet"));
  ProgramRun run = runQuartok(printStartUpSheetAndQuit);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(spooler.pendingJobs(), 1);
  EXPECT_EQ(spooler.lastJob("sheet"), "(none)");
  ASSERT_TRUE(spooler.resume("sheet"));
  ASSERT_TRUE(spooler.waitUntilIdle());
  EXPECT_EQ(spooler.lastJob("sheet"), startUpSheet);
}

// A warning or report about the device lets the sheet print.
TEST_F(PrinterSystemTest, WarningsDoNotStopTheSheet) {
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  ASSERT_TRUE(spooler.setStateReasons("sheet", "media-low-warning,offline-report"));
  ProgramRun run = runQuartok(printStartUpSheetAndQuit);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  ASSERT_TRUE(spooler.waitUntilIdle());
  EXPECT_EQ(spooler.lastJob("sheet"), startUpSheet);
}

enum class Setup { noDefaultQueue, rejectingQueue, outOfPaper, paperJam, tonerEmpty, offline, spoolerStopped };

struct FailureCase {
  const char* name;
  Setup setup;
  FatalError error;
};

class PrinterFailureSystemTest : public PrinterSystemTest, public testing::WithParamInterface<FailureCase> {};

// Each failure ends the run before any byte is sent, with its report on the
// redirected standard output and status 1, and leaves no job behind.
TEST_P(PrinterFailureSystemTest, EndsTheRunWithItsMessage) {
  const FailureCase& failure = GetParam();
  ASSERT_TRUE(spooler.addQueue("sheet", failure.setup != Setup::noDefaultQueue));
  switch (failure.setup) {
    case Setup::noDefaultQueue:
      break;
    case Setup::rejectingQueue:
      ASSERT_TRUE(spooler.rejectJobs("sheet"));
      break;
    case Setup::outOfPaper:
      ASSERT_TRUE(spooler.setStateReasons("sheet", "media-empty-error"));
      break;
    case Setup::paperJam:
      ASSERT_TRUE(spooler.setStateReasons("sheet", "media-jam-error"));
      break;
    case Setup::tonerEmpty:
      ASSERT_TRUE(spooler.setStateReasons("sheet", "toner-empty-error"));
      break;
    case Setup::offline:
      ASSERT_TRUE(spooler.setStateReasons("sheet", "offline-error"));
      break;
    case Setup::spoolerStopped:
      spooler.stop();
      break;
  }
  ProgramRun run = runQuartok(printStartUpSheetAndQuit);
  EXPECT_EQ(run.exitStatus, fatalExitStatus);
  EXPECT_EQ(run.output, reportOutput(failure.error, callSites::printerOpen));
  if (failure.setup != Setup::spoolerStopped) {
    EXPECT_EQ(spooler.pendingJobs(), 0);
    EXPECT_EQ(spooler.completedJobs(), 0);
  }
  EXPECT_EQ(spooler.lastJob("sheet"), "(none)");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PrinterFailureSystemTest,
    testing::Values(FailureCase{"NoDefaultQueue", Setup::noDefaultQueue, FatalError::deviceUnavailable},
                    FailureCase{"RejectingQueue", Setup::rejectingQueue, FatalError::deviceUnavailable},
                    FailureCase{"OutOfPaper", Setup::outOfPaper, FatalError::outOfPaper},
                    FailureCase{"PaperJam", Setup::paperJam, FatalError::deviceFault},
                    FailureCase{"TonerEmpty", Setup::tonerEmpty, FatalError::deviceIoError},
                    FailureCase{"Offline", Setup::offline, FatalError::deviceTimeout},
                    FailureCase{"SpoolerStopped", Setup::spoolerStopped, FatalError::deviceUnavailable}),
    [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

}  // namespace
