/*
 * Checks three translations of a Windows error code into a fatal error: one for file operations,
 * one for creating a file and one for printing. The tests compare message text, so a row passes
 * only when the code's translation and the text for it both agree. The expected message depends on
 * the translation as well as the code: accessDenied is "Path/File access error" for a file but
 * "Permission denied" for the printer.
 */
#include "windows_tables/windows_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/fatal_error.h"

namespace {

namespace we = windowsErrors;

struct ErrorCase {
  std::uint32_t error;
  const char* message;
};

// Returning std::string makes EXPECT_EQ compare characters; two const char* values would be
// compared by address.
std::string messageOf(FatalError error) { return std::string(fatalErrorMessage(error)); }

TEST(WindowsErrors, FileOperationsGiveTheReportsMessages) {
  const std::vector<ErrorCase> cases = {
      {we::fileNotFound, "File not found"},
      {we::pathNotFound, "Path not found"},
      {we::badNetPath, "Path not found"},
      {we::sharingViolation, "Permission denied"},
      {we::lockViolation, "Permission denied"},
      {we::writeProtect, "Permission denied"},
      {we::accessDenied, "Path/File access error"},
      {we::diskFull, "Disk full"},
      {we::handleDiskFull, "Disk full"},
      {we::notReady, "Disk not ready"},
      {we::noMediaInDrive, "Disk not ready"},
      {we::tooManyOpenFiles, "Too many files"},
      {we::invalidName, "Bad file name"},
      {we::fileNameTooLong, "Bad file name"},
      {we::invalidDrive, "Device unavailable"},
      {we::unrecognizedMedia, "Disk-media error"},
      {we::crc, "Device I/O error"},
      {we::writeFault, "Device fault"},
      {we::generalFailure, "Device I/O error"},
      {12345, "Device I/O error"},
  };
  // The code is streamed because all rows share this line, and a failing row does not stop the
  // rest.
  for (const ErrorCase& c : cases) EXPECT_EQ(messageOf(fatalErrorOfWindowsError(c.error)), c.message) << c.error;
}

TEST(WindowsErrors, ADirectoryWithNoRoomForANewFileIsTooManyFiles) {
  // The plain table above gives "Disk full" for this same code; only creation turns it into a full
  // directory.
  EXPECT_EQ(messageOf(fatalErrorOfWindowsCreateError(we::diskFull)), "Too many files");
  EXPECT_EQ(messageOf(fatalErrorOfWindowsCreateError(we::cannotMake)), "Too many files");
  EXPECT_EQ(messageOf(fatalErrorOfWindowsCreateError(we::accessDenied)), "Path/File access error");
  EXPECT_EQ(messageOf(fatalErrorOfWindowsCreateError(we::pathNotFound)), "Path not found");
}

TEST(WindowsErrors, TheSpoolersErrorsGiveThePrintersMessages) {
  const std::vector<ErrorCase> cases = {
      {we::fileNotFound, "Device unavailable"},  // no default printer
      {we::invalidPrinterName, "Device unavailable"},
      {we::printerDeleted, "Device unavailable"},
      {we::accessDenied, "Permission denied"},
      {we::notReady, "Device timeout"},
      {we::timeout, "Device timeout"},
      {we::outOfPaper, "Out of paper"},
      {we::writeFault, "Device fault"},
      {we::generalFailure, "Device I/O error"},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(messageOf(fatalErrorOfWindowsPrintError(c.error)), c.message) << c.error;
}

}  // namespace
