/*
 * Checks the mapping from spooler states to failures with plain numbers, so no printer or spooler
 * is needed. Printer states go through a table of cases, while job states and port names are
 * checked directly.
 */
#include "windows_tables/printer_status.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace ps = printerStatusBits;
namespace js = jobStatusBits;

// One printer state and the failure expected of it; nullopt means that the printer can take the
// job.
struct StateCase {
  const char* what;
  std::uint32_t status;
  std::uint32_t attributes;
  Failure failure;
};

TEST(PrinterStatus, APrinterTakesAJobUnlessItsStateSaysWhy) {
  // Most rows set a single bit. The work-offline row leaves the status at 0, so its failure can
  // come only from the attributes, and the last row sets two bits to pin the order of the table.
  const std::vector<StateCase> cases = {
      {"ready", 0, 0, std::nullopt},
      {"paused: its jobs wait", ps::paused, 0, std::nullopt},
      {"low toner is a warning", ps::tonerLow, 0, std::nullopt},
      {"out of paper", ps::paperOut, 0, FatalError::outOfPaper},
      {"offline", ps::offline, 0, FatalError::deviceTimeout},
      {"set to work offline", 0, ps::workOfflineAttribute, FatalError::deviceTimeout},
      {"a paper jam", ps::paperJam, 0, FatalError::deviceFault},
      {"a door open", ps::doorOpen, 0, FatalError::deviceFault},
      {"no toner", ps::noToner, 0, FatalError::deviceIoError},
      {"an error", ps::error, 0, FatalError::deviceIoError},
      {"being deleted", ps::pendingDeletion, 0, FatalError::deviceUnavailable},
      {"the server unknown", ps::serverUnknown, 0, FatalError::deviceUnavailable},
      {"out of paper comes before an error", ps::paperOut | ps::error, 0, FatalError::outOfPaper},
  };
  for (const StateCase& c : cases) EXPECT_EQ(printerStateFailure(c.status, c.attributes), c.failure) << c.what;
}

TEST(PrinterStatus, ARefusedWriteIsExplainedByTheJobsStatus) {
  EXPECT_EQ(jobStateFailure(js::paperOut), FatalError::outOfPaper);
  EXPECT_EQ(jobStateFailure(js::offline), FatalError::deviceTimeout);
  EXPECT_EQ(jobStateFailure(js::deleted), FatalError::deviceUnavailable);
  // Both bits belong to the same row, so together they still give one failure.
  EXPECT_EQ(jobStateFailure(js::error | js::blocked), FatalError::deviceIoError);
  EXPECT_EQ(jobStateFailure(0), std::nullopt);
}

TEST(PrinterStatus, PortsThatWouldAskForAFileNameAreKnown) {
  EXPECT_TRUE(portAsksForFileName(u"FILE:"));
  EXPECT_TRUE(portAsksForFileName(u"file:"));
  EXPECT_TRUE(portAsksForFileName(u"PORTPROMPT:"));
  EXPECT_FALSE(portAsksForFileName(u"LPT1:"));
  // The whole name must match, not just its beginning.
  EXPECT_FALSE(portAsksForFileName(u"FILE:X"));
}

}  // namespace
