/*
 * Checks both translations of spooler trouble with tables of cases: queue states with their reason
 * lists, and IPP statuses of refused requests. Each table row becomes a test of its own through
 * GoogleTest's value parameters, so a new case needs only a new row. No printer or CUPS server is
 * contacted, as the functions work on plain values.
 */
#include "platform/spooler_failures.h"

#include <cups/ipp.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

struct QueueStateCase {
  bool accepting;
  const char* reasons;
  Failure failure;
};

class QueueStateTest : public testing::TestWithParam<QueueStateCase> {};

TEST_P(QueueStateTest, GivesTheFailureOfTheFirstErrorReason) {
  // The reasons are added to the message because the parameter itself is a struct, which
  // GoogleTest would otherwise print as raw bytes.
  EXPECT_EQ(queueStateFailure(GetParam().accepting, GetParam().reasons), GetParam().failure)
      << GetParam().reasons;
}

// Gives the empty optional a name, so that a row expecting no failure reads as an outcome.
constexpr Failure printsNow = std::nullopt;

// The rows with several reasons pin down the order. In
// "toner-low-warning,media-jam-error,media-empty-error" the warning is skipped and the jam
// decides, giving deviceFault; with the empty tray ahead of the jam the result is outOfPaper.
// "door-open" shows that a reason without a suffix counts as an error unless it is a known queue
// state.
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
                    QueueStateCase{true, "media-empty-error", FatalError::outOfPaper},
                    QueueStateCase{true, "media-needed", FatalError::outOfPaper},
                    QueueStateCase{true, "paused,media-needed-error", FatalError::outOfPaper},
                    QueueStateCase{true, "offline-error", FatalError::deviceTimeout},
                    QueueStateCase{true, "timed-out", FatalError::deviceTimeout},
                    QueueStateCase{true, "media-jam-error", FatalError::deviceFault},
                    QueueStateCase{true, "door-open", FatalError::deviceFault},
                    QueueStateCase{true, "cover-open-error", FatalError::deviceFault},
                    QueueStateCase{true, "toner-low-warning,media-jam-error,media-empty-error",
                                   FatalError::deviceFault},
                    QueueStateCase{true, "media-empty-error,media-jam-error", FatalError::outOfPaper}));

struct RefusalCase {
  int status;
  FatalError failure;
};

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, MapsTheStatusToItsMessage) {
  // Printed in hex, the notation the IPP standard uses for status codes.
  EXPECT_EQ(refusalFailure(GetParam().status), GetParam().failure) << std::hex << GetParam().status;
}

// The internal, device and bad-request statuses have no case label of their own and so test the
// default branch.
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
