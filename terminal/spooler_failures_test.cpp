/*
 * Checks the two functions that turn the spooler's answers into failures, by comparing their
 * results with tables of expected values. Three parameterized suites share one pattern: a struct
 * holds the input and the expected failure, and the fixture's parameter hands one row to the test
 * body. The first suite passes whole reason lists together with the accepting flag, the second
 * passes single reasons under different suffixes, and the third passes refusal statuses. Both
 * functions take plain values, so no spooler or printer is needed.
 */
#include "terminal/spooler_failures.h"

#include <cups/ipp.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct QueueStateCase {
  bool accepting;
  const char* reasons;
  // An optional failure, unlike in the other two tables, because a row here may expect the job to
  // go ahead.
  Failure failure;
};

class QueueStateTest : public testing::TestWithParam<QueueStateCase> {};

TEST_P(QueueStateTest, GivesTheFailureOfTheFirstErrorReason) {
  // The reason list is added to the message because a row is otherwise known only by its index.
  EXPECT_EQ(queueStateFailure(GetParam().accepting, GetParam().reasons), GetParam().failure)
      << GetParam().reasons;
}

constexpr Failure printsNow = std::nullopt;

// The rows also fix which cause wins. A queue that refuses jobs gives deviceUnavailable even when
// its reasons hold media-empty-error. Otherwise the first error in list order decides, not the
// gravest: media-empty before media-jam gives outOfPaper, the reverse gives deviceFault, and
// toner-empty ahead of media-jam stays the general deviceIoError. Warnings, reports and paused are
// passed over on the way to that error.
INSTANTIATE_TEST_SUITE_P(
    Reasons, QueueStateTest,
    testing::Values(QueueStateCase{true, "none", printsNow}, QueueStateCase{true, "", printsNow},
                    // A paused queue keeps the job until it is resumed.
                    QueueStateCase{true, "paused", printsNow},
                    QueueStateCase{true, "connecting-to-device", printsNow},
                    QueueStateCase{true, "offline-report", printsNow},
                    QueueStateCase{true, "media-empty-warning,toner-low-report", printsNow},
                    QueueStateCase{false, "none", FatalError::deviceUnavailable},
                    QueueStateCase{false, "media-empty-error", FatalError::deviceUnavailable},
                    QueueStateCase{true, "paused,media-needed-error", FatalError::outOfPaper},
                    QueueStateCase{true, "toner-low-warning,media-jam-error,media-empty-error",
                                   FatalError::deviceFault},
                    QueueStateCase{true, "media-empty-error,media-jam-error", FatalError::outOfPaper},
                    QueueStateCase{true, "paused,toner-empty-error,media-jam-error", FatalError::deviceIoError}));

// The reason is written bare, because the test adds the suffixes itself; each row expects a
// failure, so the type is not optional.
struct ReasonCase {
  const char* reason;
  FatalError failure;
};

class StateReasonTest : public testing::TestWithParam<ReasonCase> {};

// A reason without a severity suffix counts as an error.
TEST_P(StateReasonTest, EndsTheRunWithItsMessageWithOrWithoutTheErrorSuffix) {
  // A std::string, so that a suffix can be joined to it with +.
  std::string reason = GetParam().reason;
  EXPECT_EQ(queueStateFailure(true, reason + "-error"), GetParam().failure) << reason;
  EXPECT_EQ(queueStateFailure(true, reason), GetParam().failure) << reason;
  // The suffix alone changes the result: media-empty and media-empty-error give outOfPaper,
  // media-empty-warning gives nothing.
  EXPECT_EQ(queueStateFailure(true, reason + "-warning"), printsNow) << reason;
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, StateReasonTest,
    testing::Values(ReasonCase{"media-empty", FatalError::outOfPaper},
                    ReasonCase{"media-needed", FatalError::outOfPaper},
                    ReasonCase{"offline", FatalError::deviceTimeout},
                    ReasonCase{"timed-out", FatalError::deviceTimeout},
                    // The paper cannot go through.
                    ReasonCase{"media-jam", FatalError::deviceFault},
                    ReasonCase{"door-open", FatalError::deviceFault},
                    ReasonCase{"cover-open", FatalError::deviceFault},
                    // Every other error of the device.
                    ReasonCase{"toner-empty", FatalError::deviceIoError},
                    ReasonCase{"marker-supply-empty", FatalError::deviceIoError},
                    ReasonCase{"other", FatalError::deviceIoError},
                    ReasonCase{"output-area-full", FatalError::deviceIoError},
                    ReasonCase{"spool-area-full", FatalError::deviceIoError},
                    ReasonCase{"input-tray-missing", FatalError::deviceIoError},
                    ReasonCase{"fuser-over-temp", FatalError::deviceIoError},
                    ReasonCase{"shutdown", FatalError::deviceIoError},
                    ReasonCase{"cups-missing-filter", FatalError::deviceIoError}));

struct RefusalCase {
  int status;
  FatalError failure;
};

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, MapsTheStatusToItsMessage) {
  // Shown in hexadecimal, the form in which cups/ipp.h lists its status codes.
  EXPECT_EQ(refusalFailure(GetParam().status), GetParam().failure) << std::hex << GetParam().status;
}

// Three groups: a queue that is missing or takes no jobs, a user who is not allowed, and the
// remaining statuses, which all give deviceIoError.
INSTANTIATE_TEST_SUITE_P(
    Statuses, RefusalTest,
    testing::Values(RefusalCase{IPP_STATUS_ERROR_NOT_FOUND, FatalError::deviceUnavailable},
                    RefusalCase{IPP_STATUS_ERROR_GONE, FatalError::deviceUnavailable},
                    RefusalCase{IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, FatalError::deviceUnavailable},
                    RefusalCase{IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, FatalError::deviceUnavailable},
                    RefusalCase{IPP_STATUS_ERROR_FORBIDDEN, FatalError::permissionDenied},
                    RefusalCase{IPP_STATUS_ERROR_NOT_AUTHENTICATED, FatalError::permissionDenied},
                    RefusalCase{IPP_STATUS_ERROR_NOT_AUTHORIZED, FatalError::permissionDenied},
                    RefusalCase{IPP_STATUS_ERROR_INTERNAL, FatalError::deviceIoError},
                    RefusalCase{IPP_STATUS_ERROR_DEVICE, FatalError::deviceIoError},
                    RefusalCase{IPP_STATUS_ERROR_BAD_REQUEST, FatalError::deviceIoError},
                    // A status that claims success is no excuse for a refusal.
                    RefusalCase{IPP_STATUS_OK, FatalError::deviceIoError}));

}  // namespace
