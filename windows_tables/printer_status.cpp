/*
 * Turns the status bits of printers and jobs into the program's failures through two ordered
 * tables, both read by firstMatch(). A status that matches no row is no failure, so a bit that
 * should be ignored, such as paused, is simply left out of the tables. The check of port names
 * stands apart and shares nothing with them.
 */
#include "windows_tables/printer_status.h"

#include <array>

namespace {

// One set bit of the mask is enough for the row to match.
struct BitFailure {
  std::uint32_t bits;
  FatalError failure;
};

// In this order: the first row that matches decides.
constexpr std::array<BitFailure, 6> printerRows = {{
    {printerStatusBits::pendingDeletion | printerStatusBits::notAvailable | printerStatusBits::serverUnknown,
     FatalError::deviceUnavailable},
    {printerStatusBits::paperOut, FatalError::outOfPaper},
    {printerStatusBits::offline, FatalError::deviceTimeout},
    {printerStatusBits::paperJam | printerStatusBits::doorOpen, FatalError::deviceFault},
    {printerStatusBits::error | printerStatusBits::paperProblem | printerStatusBits::outputBinFull |
         printerStatusBits::noToner | printerStatusBits::pagePunt | printerStatusBits::userIntervention |
         printerStatusBits::outOfMemory,
     FatalError::deviceIoError},
    {0, FatalError::deviceIoError},
}};

constexpr std::array<BitFailure, 4> jobRows = {{
    {jobStatusBits::deleting | jobStatusBits::deleted, FatalError::deviceUnavailable},
    {jobStatusBits::paperOut, FatalError::outOfPaper},
    {jobStatusBits::offline, FatalError::deviceTimeout},
    {jobStatusBits::error | jobStatusBits::blocked | jobStatusBits::userIntervention, FatalError::deviceIoError},
}};

template <std::size_t size>
Failure firstMatch(const std::array<BitFailure, size>& rows, std::uint32_t status) {
  // For example, paperOut with error is 0x12: the first printer row shares no bit with it, the
  // second matches 0x10, and the error row is not reached.
  for (const BitFailure& row : rows) {
    if ((status & row.bits) != 0) return row.failure;
  }
  return std::nullopt;
}

}  // namespace

Failure printerStateFailure(std::uint32_t status, std::uint32_t attributes) {
  if (Failure failure = firstMatch(printerRows, status)) return failure;
  // Looked at only when the status explains nothing, so a more exact cause wins.
  if ((attributes & printerStatusBits::workOfflineAttribute) != 0) return FatalError::deviceTimeout;
  return std::nullopt;
}

Failure jobStateFailure(std::uint32_t status) { return firstMatch(jobRows, status); }

bool portAsksForFileName(std::u16string_view port) {
  // Folds only the letters a to z, and only in the port, so the names compared against must be in
  // capitals.
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; };
  for (std::u16string_view asking : {std::u16string_view(u"FILE:"), std::u16string_view(u"PORTPROMPT:")}) {
    // Equal lengths keep asking[i] in range and rule out longer names such as FILE:X.
    if (port.size() != asking.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < port.size() && same; ++i) same = upper(port[i]) == asking[i];
    if (same) return true;
  }
  return false;
}
