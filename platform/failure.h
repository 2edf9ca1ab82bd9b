// The failures that end the run, and the place they are reported from.
// Shared by the platform, which finds them, and the shell, which reports
// them.
#pragma once

#include <cstdint>
#include <optional>

enum class FatalError {
  badFileName,
  pathNotFound,
  fileNotFound,
  tooManyFiles,
  permissionDenied,
  pathFileAccessError,
  diskFull,
  inputPastEndOfFile,
  overflow,
  deviceUnavailable,
  diskNotReady,
  diskMediaError,
  deviceTimeout,
  outOfPaper,
  deviceFault,
  deviceIoError,
  breakKey,
};

// The outcome of an operation that can fail: nothing when it worked.
using Failure = std::optional<FatalError>;

// The place in the program from which the failing operation was called,
// shown as two groups of four hexadecimal digits.
struct CallSite {
  std::uint16_t segment;
  std::uint16_t offset;
};
