// The failure rows of the saves and loads, run through the game against
// the in-memory file system with Windows error codes in place of the POSIX
// ones, turned into failures by the Win32 file system's own tables: the
// same situations give the same reports. Windows has distinctions of its
// own (a sharing or lock violation, a drive with no disk), which get rows
// of their own here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "testing/file_failure_testing.h"
#include "testing/memory_file_system.h"
#include "testing/test_files.h"
#include "windows_tables/windows_errors.h"

namespace {

namespace we = windowsErrors;

// Runs the base fixture's save and load checks with both error tables replaced by the Windows
// ones. A row's code goes in through faultOf as an int, and the tables turn it into the fatal
// error whose message the row expects.
class WindowsFileFailures : public FileFailureTest {
 protected:
  // freshFiles comes after the base SetUp, so its tables are the ones in place when a test body
  // starts.
  void SetUp() override {
    FileFailureTest::SetUp();
    freshFiles();
  }

  // An empty file system whose faults are Windows error codes.
  void freshFiles() {
    // This assignment discards the tables too, so both must be set after it.
    files = {};
    // The cast undoes the one in faultOf, so the code arrives with the value the row gave.
    files.errorTable = [](int error) { return fatalErrorOfWindowsError(static_cast<std::uint32_t>(error)); };
    // Creation has its own table because one code can mean two things: diskFull is "Too many
    // files" when the save opens its file, but "Disk full" when it writes.
    files.createErrorTable = [](int error) {
      return fatalErrorOfWindowsCreateError(static_cast<std::uint32_t>(error));
    };
  }
};

struct FailureRow {
  const char* what;
  FileStep step;
  std::uint32_t error;
  const char* message;
  const char* address;
  // Counts from 1, and the default lets rows leave it out. The size limit row sets 2, so its first
  // write succeeds and the failure comes with part of the data already written.
  int nthWrite = 1;
};

FileFault faultOf(const FailureRow& row) { return {row.step, static_cast<int>(row.error), row.nthWrite}; }

TEST_F(WindowsFileFailures, AFailedSaveLeavesTheOldFileIntact) {
  // The expected address follows the step that fails, not the error: 7000:0030 for open, 7000:0050
  // for a write, and 7000:0060 for flush, close and rename alike. A new row for a step should take
  // the address its neighbours have.
  const FailureRow rows[] = {
      {"no free handle", FileStep::open, we::tooManyOpenFiles, "Too many files", "7000:0030"},
      {"no free directory entry", FileStep::open, we::diskFull, "Too many files", "7000:0030"},
      {"no entry can be made", FileStep::open, we::cannotMake, "Too many files", "7000:0030"},
      {"write-protected disk", FileStep::open, we::writeProtect, "Permission denied", "7000:0030"},
      {"directory refuses", FileStep::open, we::accessDenied, "Path/File access error", "7000:0030"},
      {"no disk in the drive", FileStep::open, we::notReady, "Disk not ready", "7000:0030"},
      {"first write, disk full", FileStep::write, we::diskFull, "Disk full", "7000:0050"},
      {"first write, handle's disk full", FileStep::write, we::handleDiskFull, "Disk full", "7000:0050"},
      {"second write, size limit", FileStep::write, we::fileTooLarge, "Disk full", "7000:0050", 2},
      {"first write, quota", FileStep::write, we::diskQuotaExceeded, "Disk full", "7000:0050"},
      {"write, device error", FileStep::write, we::ioDevice, "Device I/O error", "7000:0050"},
      {"write, unit gone", FileStep::write, we::deviceNotConnected, "Device unavailable", "7000:0050"},
      {"flush to the disk", FileStep::flush, we::ioDevice, "Device I/O error", "7000:0060"},
      {"flush, disk full", FileStep::flush, we::diskFull, "Disk full", "7000:0060"},
      {"close reports write-back", FileStep::close, we::writeFault, "Device fault", "7000:0060"},
      {"close, quota", FileStep::close, we::diskQuotaExceeded, "Disk full", "7000:0060"},
      {"rename refused", FileStep::rename, we::accessDenied, "Path/File access error", "7000:0060"},
      {"rename, another program has the file open", FileStep::rename, we::sharingViolation, "Permission denied",
       "7000:0060"},
      {"rename, a range of the file locked", FileStep::rename, we::lockViolation, "Permission denied", "7000:0060"},
  };
  for (const FailureRow& row : rows) {
    // The helper's own checks sit on the same lines for every row, so the trace is what names the
    // failing row.
    SCOPED_TRACE(row.what);
    expectSaveFailsKeepingTheOldFile(faultOf(row), row.message, row.address);
  }
}

TEST_F(WindowsFileFailures, AFailedLoadEndsTheRunWithItsMessage) {
  // Loads have two addresses, 7000:0040 when the open fails and 7000:0070 when a read does.
  const FailureRow rows[] = {
      {"access refused", FileStep::open, we::accessDenied, "Path/File access error", "7000:0040"},
      {"no free handle", FileStep::open, we::tooManyOpenFiles, "Too many files", "7000:0040"},
      {"unit gone", FileStep::open, we::deviceNotConnected, "Device unavailable", "7000:0040"},
      {"another program has the file open", FileStep::open, we::sharingViolation, "Permission denied", "7000:0040"},
      {"no disk in the drive", FileStep::open, we::notReady, "Disk not ready", "7000:0040"},
      {"unreadable disk", FileStep::open, we::unrecognizedMedia, "Disk-media error", "7000:0040"},
      {"read error", FileStep::read, we::crc, "Device I/O error", "7000:0070"},
      {"read, a range of the file locked", FileStep::read, we::lockViolation, "Permission denied", "7000:0070"},
  };
  for (const FailureRow& row : rows) {
    SCOPED_TRACE(row.what);
    // Starts each row from an empty file system with the tables set again, so nothing left by the
    // row before affects it.
    freshFiles();
    expectLoadFails("TAVIN\r", tavinFile(), faultOf(row), row.message, row.address);
  }
}

}  // namespace
