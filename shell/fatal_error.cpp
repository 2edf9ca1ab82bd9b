#include "shell/fatal_error.h"

#include <array>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "platform/hex_digits.h"
#include "platform/platform.h"
#include "shell/call_sites.h"
#include "shell/console.h"
#include "shell/program_end.h"

namespace {

constexpr std::array<std::string_view, 17> messages = {
    "Bad file name",
    "Path not found",
    "File not found",
    "Too many files",
    "Permission denied",
    "Path/File access error",
    "Disk full",
    "Input past end of file",
    "Overflow",
    "Device unavailable",
    "Disk not ready",
    "Disk-media error",
    "Device timeout",
    "Out of paper",
    "Device fault",
    "Device I/O error",
    "*Break*",
};

// Written straight onto the screen at the cursor, wrapping like any text
// but with no fit check.
void putText(std::string_view text) {
  for (char c : text) putScreenCharacter(static_cast<unsigned char>(c));
}

// The last screen when a user sits at the console: the wait for a key.
void waitToReturnToSystem() {
  Platform& system = platform();
  if (!system.inputIsConsole() || !system.outputIsConsole()) return;
  screenLineEnd();
  // The cursor is placed after the text but stays hidden: only a line
  // entry shows it.
  putText("Hit any key to return to system");
  presentScreen();
  system.sleepMilliseconds(200);
  // Keys typed before the report must not end the wait.
  system.discardKeys();
  (void)system.waitKey();
  screenLineEnd();
}

}  // namespace

std::string_view fatalErrorMessage(FatalError error) { return messages[static_cast<std::size_t>(error)]; }

std::string reportLine(FatalError error, CallSite site) {
  std::string line(fatalErrorMessage(error));
  line += " in ";
  line += "module ";
  line += "QUARTOK ";  // the module name padded to eight characters
  line += " at address ";
  line += hexDigits(site.segment, 4) + ":" + hexDigits(site.offset, 4);
  return line;
}

void reportFatalError(FatalError error, CallSite site) {
  std::string line = reportLine(error, site);
  Platform& system = platform();
  if (system.outputIsConsole()) {
    screenLineEnd();
    putText(line);
    screenLineEnd();
  } else {
    system.writeStandardOutput("\r\n" + line + "\r\n");
  }
  endRun(fatalExitStatus, waitToReturnToSystem);
}

namespace {

// Enough for the report's strings and the frame that shows it.
constexpr std::size_t reportReserveSize = 16384;
void* reportReserve = nullptr;

// The new handler: memory has run out, so the run ends; the reserve goes
// to the report, and the allocation fails instead of being tried again.
void giveUpTheReserve() {
  std::free(reportReserve);
  reportReserve = nullptr;
  std::set_new_handler(nullptr);
  throw std::bad_alloc();
}

}  // namespace

void keepMemoryForTheReport() {
  if (reportReserve != nullptr) return;
  reportReserve = std::malloc(reportReserveSize);
  if (reportReserve == nullptr) reportFatalError(FatalError::overflow, callSites::unexpectedEnd);
  std::set_new_handler(giveUpTheReserve);
}

void prepareTheReportOfUnexpectedEnds() {
  std::set_terminate(reportUnexpectedEnd);
  keepMemoryForTheReport();
}

void reportUnexpectedEnd() {
  // A second failure while reporting the first one ends the run at once.
  static int entered = 0;
  if (++entered > 1) platform().exitProgram(fatalExitStatus);
  FatalError error = FatalError::deviceIoError;
  try {
    if (std::exception_ptr escaped = std::current_exception()) std::rethrow_exception(escaped);
  } catch (const std::bad_alloc&) {
    error = FatalError::overflow;
  } catch (...) {
  }
  reportFatalError(error, callSites::unexpectedEnd);
}

void reportBreak() {
  platform().discardKeys();
  putText(fatalErrorMessage(FatalError::breakKey));
  endRun(breakExitStatus, waitToReturnToSystem);
}
