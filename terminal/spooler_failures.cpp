#include "terminal/spooler_failures.h"

#include <cups/ipp.h>

#include <array>

namespace {

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Reasons without a severity suffix that describe the queue, not a fault of
// the device: a job sent now waits or goes ahead.
constexpr std::array<std::string_view, 7> queueStates = {
    "none",           "paused", "moving-to-paused", "hold-new-jobs", "connecting-to-device",
    "processing-to-stop-point", "cups-waiting-for-job-completed",
};

// What an error reason of the device ends the run with; the reason
// without its -error suffix.
struct ReasonFailure {
  std::string_view reason;
  FatalError failure;
};

constexpr std::array<ReasonFailure, 7> reasonFailures = {{
    {"media-empty", FatalError::outOfPaper},
    {"media-needed", FatalError::outOfPaper},
    {"offline", FatalError::deviceTimeout},
    {"timed-out", FatalError::deviceTimeout},
    // The paper cannot go through the printer: its write fault.
    {"media-jam", FatalError::deviceFault},
    {"door-open", FatalError::deviceFault},
    {"cover-open", FatalError::deviceFault},
}};

// Every other error of the device (toner or marker supply empty, output
// area full, a tray missing, the fuser too hot, shutting down ...).
constexpr FatalError otherDeviceError = FatalError::deviceIoError;

Failure reasonFailure(std::string_view reason) {
  if (reason.empty() || endsWith(reason, "-report") || endsWith(reason, "-warning")) return std::nullopt;
  if (endsWith(reason, "-error")) {
    reason.remove_suffix(6);
  } else {
    for (std::string_view state : queueStates) {
      if (reason == state) return std::nullopt;
    }
  }
  for (const ReasonFailure& row : reasonFailures) {
    if (reason == row.reason) return row.failure;
  }
  return otherDeviceError;
}

}  // namespace

Failure queueStateFailure(bool acceptingJobs, std::string_view stateReasons) {
  if (!acceptingJobs) return FatalError::deviceUnavailable;
  // The first reason that is an error decides.
  while (!stateReasons.empty()) {
    std::size_t comma = stateReasons.find(',');
    std::string_view reason = stateReasons.substr(0, comma);
    if (Failure failure = reasonFailure(reason)) return failure;
    if (comma == std::string_view::npos) break;
    stateReasons.remove_prefix(comma + 1);
  }
  return std::nullopt;
}

FatalError refusalFailure(int ippStatus) {
  switch (ippStatus) {
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return FatalError::deviceUnavailable;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_ACCOUNT_INFO_NEEDED:
    case IPP_STATUS_ERROR_ACCOUNT_CLOSED:
    case IPP_STATUS_ERROR_ACCOUNT_LIMIT_REACHED:
    case IPP_STATUS_ERROR_ACCOUNT_AUTHORIZATION_FAILED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_INFO_NEEDED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_CLOSED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_LIMIT_REACHED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_AUTHORIZATION_FAILED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      return FatalError::permissionDenied;
    default:
      return FatalError::deviceIoError;
  }
}
