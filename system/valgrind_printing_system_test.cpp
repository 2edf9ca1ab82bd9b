// Printing under Valgrind's memcheck, against the private print spooler:
// the connection that stays open from the first sheet to the end of the
// run, and the failure that ends the run before any byte is sent, leave no
// invalid access and no lost block.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "shell/fatal_error.h"
#include "system/file_system_testing.h"
#include "system/private_print_spooler.h"
#include "testing/expected_screens.h"
#include "testing/memcheck.h"

namespace {

class MemcheckedPrinting : public testing::Test {
 protected:
  void SetUp() override {
    if (builtWithAddressSanitizer) GTEST_SKIP() << "memcheck cannot watch a program built with AddressSanitizer";
    std::string whyNot;
    ASSERT_TRUE(memcheckAvailable(whyNot)) << whyNot;
    if (!spooler.start()) GTEST_SKIP() << "no private print spooler: " << spooler.whyNot;
  }

  ProgramRun runKeys(const std::string& keys) {
    const std::string log = reports / "memcheck.log";
    ProgramRun run =
        runProgram(memcheckedQuartok(log), keys, spooler.clientEnvironment(), spooler.scratch());
    EXPECT_NE(run.exitStatus, memcheckErrorStatus);
    EXPECT_EQ(memcheckFindings(log), "");
    return run;
  }

  PrivatePrintSpooler spooler;
  TemporaryDirectory reports;
};

TEST_F(MemcheckedPrinting, TwoSheetsOverOneConnection) {
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  writeBytes(spooler.scratch() + "/TAVIN.PLR", tavinFile());
  // The start-up sheet, a load, TAVIN's sheet, quit.
  ProgramRun run = runKeys("6\r" "72tavin\r" "6\r" "8x");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  ASSERT_TRUE(spooler.waitUntilIdle());
  EXPECT_EQ(spooler.completedJobs(), 2);
  EXPECT_EQ(spooler.lastJob("sheet"), printedBytes(tavinSheetLines));
}

TEST_F(MemcheckedPrinting, NoDefaultQueueEndsTheRun) {
  ASSERT_TRUE(spooler.addQueue("sheet", false));
  ProgramRun run = runKeys("6\r8x");
  EXPECT_EQ(run.exitStatus, fatalExitStatus);
  EXPECT_EQ(run.output, redirectedReport("Device unavailable", "6000:0010"));
  EXPECT_EQ(spooler.lastJob("sheet"), "(none)");
}

}  // namespace
