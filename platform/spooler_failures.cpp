/*
 * Translates printing trouble into the program's own failures, by two independent routes. A
 * queue's accepting flag and its comma-separated state reasons are scanned from left to right
 * until one reason counts as an error. The IPP status of a refused request is mapped by a plain
 * switch.
 */
#include "platform/spooler_failures.h"

#include <cups/ipp.h>

#include <array>

namespace {

bool endsWith(std::string_view text, std::string_view suffix) {
  // The size test must come first: the subtraction is unsigned and would wrap for a text shorter
  // than the suffix.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Reasons without a severity suffix that describe the queue, not a fault of
// the device: a job sent now waits or goes ahead.
constexpr std::array<std::string_view, 7> queueStates = {
    "none",           "paused", "moving-to-paused", "hold-new-jobs", "connecting-to-device",
    "processing-to-stop-point", "cups-waiting-for-job-completed",
};

Failure reasonFailure(std::string_view reason) {
  if (reason.empty() || endsWith(reason, "-report") || endsWith(reason, "-warning")) return std::nullopt;
  if (endsWith(reason, "-error")) {
    // Cuts "-error", six characters, so "media-empty-error" and "media-empty" meet the same tests
    // below. The list of harmless states is not consulted on this path: "paused-error" ends as
    // deviceFault.
    reason.remove_suffix(6);
  } else {
    for (std::string_view state : queueStates) {
      if (reason == state) return std::nullopt;
    }
  }
  if (reason == "media-empty" || reason == "media-needed") return FatalError::outOfPaper;
  if (reason == "offline" || reason == "timed-out") return FatalError::deviceTimeout;
  return FatalError::deviceFault;
}

}  // namespace

Failure queueStateFailure(bool acceptingJobs, std::string_view stateReasons) {
  if (!acceptingJobs) return FatalError::deviceUnavailable;
  // The first reason that is an error decides.
  while (!stateReasons.empty()) {
    std::size_t comma = stateReasons.find(',');
    // For the last reason comma is npos, and substr then takes the whole rest.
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
    // Success codes land here too, so a refusal always yields a failure.
    default:
      return FatalError::deviceIoError;
  }
}
