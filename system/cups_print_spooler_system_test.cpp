// The spooler layer itself against a private cupsd, in this process: what
// the sheet's bytes become in the job, cancelling, and the queue or the
// spooler going away between and during jobs.
#include "terminal/cups_print_spooler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "system/private_print_spooler.h"

namespace {

// The client library reads CUPS_SERVER once per process, so the whole
// suite shares one spooler; a test that stops it gets it restarted.
class CupsPrintSpoolerTest : public testing::Test {
 protected:
  // Runs once, before the first test. If the private spooler can't start, the reason is kept in
  // skipReason and SetUp skips each test with it instead of failing.
  static void SetUpTestSuite() {
    shared = std::make_unique<PrivatePrintSpooler>();
    if (!shared->start()) {
      skipReason = shared->whyNot;
      return;
    }
    // The environment has to be in place before a test first calls the client library. HOME keeps
    // the user's own CUPS settings out, and LPDEST and PRINTER are cleared because either could
    // name another default queue.
    setenv("CUPS_SERVER", shared->socketPath().c_str(), 1);
    setenv("HOME", shared->home().c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
  }

  static void TearDownTestSuite() { shared.reset(); }

  void SetUp() override {
    if (!skipReason.empty()) {
      GTEST_SKIP() << "no private print spooler: " << skipReason;
    }
    // The tests that stop the spooler leave it down, so it is brought back here, before the queue
    // is touched.
    if (!shared->running()) {
      ASSERT_TRUE(shared->restart()) << shared->whyNot;
    }
    // A fresh queue drops the state reasons, rejected jobs or removal left by the test before, so
    // the tests don't depend on their order.
    shared->removeQueue("sheet");
    ASSERT_TRUE(shared->addQueue("sheet", true));
    shared->forgetLastJob("sheet");
  }

  void TearDown() override {
    // Thawing comes first: a spooler still frozen could not answer the cancel that follows.
    // GoogleTest also calls this after a failed or skipped test, so a job may or may not be open.
    shared->thaw();
    spooler.cancelJob();
    spooler.close();
  }

  static std::unique_ptr<PrivatePrintSpooler> shared;
  static std::string skipReason;
  PrintSpooler& spooler = cupsPrintSpooler();
};

std::unique_ptr<PrivatePrintSpooler> CupsPrintSpoolerTest::shared;
std::string CupsPrintSpoolerTest::skipReason;

constexpr Failure worked = std::nullopt;

// Sends byte by byte and stops at the first failure, which it returns; the bytes after it are not
// sent.
Failure writeAll(PrintSpooler& spooler, const std::string& bytes) {
  for (char c : bytes) {
    // Where char is signed, 0x82 would be negative; the cast makes it 130 again.
    if (Failure failure = spooler.writeByte(static_cast<unsigned char>(c))) return failure;
  }
  return std::nullopt;
}

TEST_F(CupsPrintSpoolerTest, CodePage437BytesReachTheQueueAsUtf8) {
  ASSERT_EQ(spooler.open(), worked);
  ASSERT_EQ(spooler.startJob(), worked);
  // In code page 437, 0x82 is é and 0xC9, 0xCD, 0xBB are double-line box pieces; ASCII and the
  // line end pass unchanged.
  ASSERT_EQ(writeAll(spooler, "\x82\xC9\xCD\xBB A~\r\n"), worked);
  ASSERT_EQ(spooler.finishJob(), worked);
  ASSERT_TRUE(shared->waitUntilIdle());
  EXPECT_EQ(shared->lastJob("sheet"), "\u00E9\u2554\u2550\u2557 A~\r\n");
}

TEST_F(CupsPrintSpoolerTest, CancelledJobPrintsNothingAndLeavesNothingQueued) {
  ASSERT_EQ(spooler.open(), worked);
  ASSERT_EQ(spooler.startJob(), worked);
  ASSERT_EQ(writeAll(spooler, "HALF A SHEET\r\n"), worked);
  spooler.cancelJob();
  spooler.close();
  ASSERT_TRUE(shared->waitUntilIdle());
  EXPECT_EQ(shared->lastJob("sheet"), "(none)");
}

TEST_F(CupsPrintSpoolerTest, EachJobLooksAtTheQueueAgain) {
  ASSERT_EQ(spooler.open(), worked);
  ASSERT_EQ(spooler.startJob(), worked);
  ASSERT_EQ(writeAll(spooler, "ONE\r\n"), worked);
  ASSERT_EQ(spooler.finishJob(), worked);
  // The queue changes while the spooler stays open, so only a fresh look in startJob can notice
  // it.
  ASSERT_TRUE(shared->setStateReasons("sheet", "media-empty-error"));
  EXPECT_EQ(spooler.startJob(), FatalError::outOfPaper);
  ASSERT_TRUE(shared->setStateReasons("sheet", "none"));
  ASSERT_TRUE(shared->rejectJobs("sheet"));
  EXPECT_EQ(spooler.startJob(), FatalError::deviceUnavailable);
}

TEST_F(CupsPrintSpoolerTest, QueueRemovedBetweenJobsIsUnavailable) {
  ASSERT_EQ(spooler.open(), worked);
  ASSERT_TRUE(shared->removeQueue("sheet"));
  EXPECT_EQ(spooler.startJob(), FatalError::deviceUnavailable);
}

TEST_F(CupsPrintSpoolerTest, SpoolerStoppedBeforeTheJobIsUnavailable) {
  ASSERT_EQ(spooler.open(), worked);
  shared->stop();
  EXPECT_EQ(spooler.startJob(), FatalError::deviceUnavailable);
}

TEST_F(CupsPrintSpoolerTest, SpoolerStoppedDuringTheJobIsUnavailable) {
  ASSERT_EQ(spooler.open(), worked);
  ASSERT_EQ(spooler.startJob(), worked);
  ASSERT_EQ(writeAll(spooler, "SENT BEFORE\r\n"), worked);
  shared->stop();
  Failure failure = writeAll(spooler, "SENT AFTER\r\n");
  // The stop may show up while writing or only at the finish; either counts, and the first failure
  // is the one kept.
  if (!failure) failure = spooler.finishJob();
  EXPECT_EQ(failure, FatalError::deviceUnavailable);
}

// A spooler that stops answering (SIGSTOP) meets the time limit. After it
// the library reports the unanswered document as finished: the failure
// must win over that status.
TEST_F(CupsPrintSpoolerTest, SpoolerFrozenDuringTheJobIsATimeout) {
  ASSERT_EQ(spooler.open(), worked);
  ASSERT_EQ(spooler.startJob(), worked);
  ASSERT_EQ(writeAll(spooler, "SENT BEFORE\r\n"), worked);
  shared->freeze();
  Failure failure = writeAll(spooler, "SENT AFTER\r\n");
  if (!failure) failure = spooler.finishJob();
  EXPECT_EQ(failure, FatalError::deviceTimeout);
}

TEST_F(CupsPrintSpoolerTest, SpoolerFrozenBeforeTheNextJobIsATimeout) {
  ASSERT_EQ(spooler.open(), worked);
  ASSERT_EQ(spooler.startJob(), worked);
  ASSERT_EQ(writeAll(spooler, "ONE\r\n"), worked);
  ASSERT_EQ(spooler.finishJob(), worked);
  shared->freeze();
  // The earlier job finished normally, so the time limit is met by startJob itself.
  EXPECT_EQ(spooler.startJob(), FatalError::deviceTimeout);
}

}  // namespace
