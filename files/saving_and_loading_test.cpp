// Saves and loads through the file system seam, with a fault at every step
// of each: the message and place of the report, the exit status, and what
// is left on the disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "files/load_save_menu.h"
#include "files/open_character_file.h"
#include "shell/character_record.h"
#include "testing/expected_screens.h"
#include "testing/file_failure_testing.h"
#include "testing/memory_file_system.h"
#include "testing/screen_testing.h"
#include "testing/tavin_character.h"
#include "testing/test_files.h"

namespace {

using SavingAndLoadingTest = FileFailureTest;

// The written bytes are compared with a fixed expectation before the load runs, so a mistake
// shared by writer and reader cannot cancel itself out.
TEST_F(SavingAndLoadingTest, ASaveWritesTheFileAndALoadReadsItBack) {
  record = tavinCharacter();
  EXPECT_EQ(reportOf(saveCharacter), "");
  EXPECT_EQ(files.files.at(tavinPath()), tavinFileBytes);
  EXPECT_TRUE(files.temporaryFiles.empty());

  // Emptied first, so the equality below can only come from what the load read.
  record = {};
  // Lower case still finds TAVIN.PLR, because resolving the path puts the letters in upper case.
  headless.type("tavin\r");
  EXPECT_EQ(reportOf(loadCharacter), "");
  EXPECT_EQ(record, tavinCharacter());
  EXPECT_EQ(files.openFiles, 0);
}

// Every step of a save that can fail, over an existing file: the old file
// stays exactly as it was and no temporary file is left.
TEST_F(SavingAndLoadingTest, AFailedSaveLeavesTheOldFileIntact) {
  struct SaveCase {
    const char* what;
    // The step and its error number; a third value of 2 lets the first write through and fails the
    // second, when the temporary file already holds data.
    FileFault fault;
    const char* message;
    const char* address;
  };
  // The same error number reads differently by step: ENOSPC is "Too many files" while opening but
  // "Disk full" while writing or flushing. Flush, close and rename share the address 0060 because
  // closeCharacterFile reports any failure of commitReplacement at one call site.
  const SaveCase cases[] = {
      {"no free handle", {FileStep::open, EMFILE}, "Too many files", "7000:0030"},
      {"no handle in the system", {FileStep::open, ENFILE}, "Too many files", "7000:0030"},
      {"no free directory entry", {FileStep::open, ENOSPC}, "Too many files", "7000:0030"},
      {"write-protected disk", {FileStep::open, EROFS}, "Permission denied", "7000:0030"},
      {"directory refuses", {FileStep::open, EACCES}, "Path/File access error", "7000:0030"},
      {"first write, disk full", {FileStep::write, ENOSPC}, "Disk full", "7000:0050"},
      {"second write, size limit", {FileStep::write, EFBIG, 2}, "Disk full", "7000:0050"},
      {"first write, quota", {FileStep::write, EDQUOT}, "Disk full", "7000:0050"},
      {"write, device error", {FileStep::write, EIO}, "Device I/O error", "7000:0050"},
      {"write, unit gone", {FileStep::write, ENODEV}, "Device unavailable", "7000:0050"},
      {"flush to the disk", {FileStep::flush, EIO}, "Device I/O error", "7000:0060"},
      {"flush, disk full", {FileStep::flush, ENOSPC}, "Disk full", "7000:0060"},
      {"close reports write-back", {FileStep::close, EIO}, "Device I/O error", "7000:0060"},
      {"close, quota", {FileStep::close, EDQUOT}, "Disk full", "7000:0060"},
      {"rename refused", {FileStep::rename, EACCES}, "Path/File access error", "7000:0060"},
      {"rename, busy", {FileStep::rename, EBUSY}, "Permission denied", "7000:0060"},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectSaveFailsKeepingTheOldFile(c.fault, c.message, c.address);
  }
}

// Once the rename is done the new file is in place, even when the
// directory's flush then fails; the report says the save may not last.
TEST_F(SavingAndLoadingTest, AFailedDirectoryFlushReportsWithTheNewFileInPlace) {
  files.files[tavinPath()] = oldTavinBytes;
  // This flush comes after the rename, so commitReplacement fails although the new file already
  // stands under its name. The run ends with the file still marked open, and the abandon that
  // follows must not take the new file away.
  files.fault = FileFault{FileStep::directoryFlush, EIO};
  record = tavinCharacter();
  EXPECT_EQ(reportOf(saveCharacter), reportText("Device I/O error", "7000:0060"));
  EXPECT_EQ(files.files.at(tavinPath()), tavinFileBytes);
  EXPECT_TRUE(files.temporaryFiles.empty());
}

// Failures found before anything is written.
TEST_F(SavingAndLoadingTest, ASaveThatCannotStartTouchesNothing) {
  struct StartCase {
    // Becomes record.name, of which the file name keeps eight characters. "NO/TAVIN" is exactly
    // eight, so its folder part and the whole of TAVIN survive the cut.
    const char* name;
    void (*prepare)(MemoryFileSystem&);
    const char* message;
    const char* address;
  };
  // Address 0030 is a refusal by beginReplacement, 0010 one by buildFilePath before any open is
  // tried. An empty name gives ".PLR", and "J.R. SMITH" gives "J.R. SMI.PLR", which has more than
  // one point.
  const StartCase cases[] = {
      {"TAVIN", [](MemoryFileSystem& f) { f.readOnlyFiles.insert(f.pathOf("TAVIN.PLR")); }, "Path/File access error",
       "7000:0030"},
      {"TAVIN", [](MemoryFileSystem& f) { f.directories.insert(f.pathOf("TAVIN.PLR")); }, "Path/File access error",
       "7000:0030"},
      {"NO/TAVIN", [](MemoryFileSystem&) {}, "Path not found", "7000:0030"},
      {"", [](MemoryFileSystem&) {}, "Bad file name", "7000:0010"},
      {"J.R. SMITH", [](MemoryFileSystem&) {}, "Bad file name", "7000:0010"},
      {"B:TAVIN", [](MemoryFileSystem&) {}, "Device unavailable", "7000:0010"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh file system for each case, so that read-only marks, directories and the write count
    // do not carry over.
    files = {};
    files.files[tavinPath()] = oldTavinBytes;
    c.prepare(files);
    headless.standardOutput.clear();
    record = tavinCharacter();
    record.name = c.name;
    EXPECT_EQ(reportOf(saveCharacter), reportText(c.message, c.address));
    EXPECT_EQ(files.files.at(tavinPath()), oldTavinBytes);
    EXPECT_TRUE(files.temporaryFiles.empty());
    EXPECT_EQ(files.writes, 0);
  }
}

TEST_F(SavingAndLoadingTest, AFailedLoadEndsTheRunWithItsMessage) {
  struct LoadCase {
    const char* what;
    const char* typed;
    // Stays a good file where only the name is at fault, so "GARETH" fails with a loadable
    // TAVIN.PLR beside it.
    std::string bytes;  // TAVIN.PLR
    std::optional<FileFault> fault;
    const char* message;
    const char* address;
  };
  // The addresses follow the order of a load: 0020 the name, 0040 the open, 0070 a read, 0090 the
  // fields. Both damaged files hold just two fields; "Overflow" for 1E39 shows that a number is
  // judged as it is read, before the missing third field is noticed.
  const LoadCase cases[] = {
      {"no such file", "GARETH\r", tavinFile(), {}, "File not found", "7000:0040"},
      {"no such directory", "NO/TAVIN\r", tavinFile(), {}, "Path not found", "7000:0040"},
      {"access refused", "TAVIN\r", tavinFile(), FileFault{FileStep::open, EACCES}, "Path/File access error",
       "7000:0040"},
      {"no free handle", "TAVIN\r", tavinFile(), FileFault{FileStep::open, EMFILE}, "Too many files", "7000:0040"},
      {"unit gone", "TAVIN\r", tavinFile(), FileFault{FileStep::open, ENXIO}, "Device unavailable", "7000:0040"},
      {"read error", "TAVIN\r", tavinFile(), FileFault{FileStep::read, EIO}, "Device I/O error", "7000:0070"},
      {"fewer than fifteen fields", "TAVIN\r", "TAVIN\r\n 18 \r\n", {}, "Input past end of file", "7000:0090"},
      {"a number too large", "TAVIN\r", "TAVIN\r\n 1E39 \r\n", {}, "Overflow", "7000:0090"},
      {"empty name", "\r", tavinFile(), {}, "Bad file name", "7000:0020"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    files = {};
    expectLoadFails(c.typed, c.bytes, c.fault, c.message, c.address);
  }
}

// A directory of that name is refused like any other thing that is not a
// plain file.
TEST_F(SavingAndLoadingTest, ADirectoryOfTheNameIsNoCharacterFile) {
  // The open itself refuses the directory, hence address 0040.
  files.directories.insert(tavinPath());
  headless.type("TAVIN\r");
  EXPECT_EQ(reportOf(loadCharacter), reportText("Path/File access error", "7000:0040"));
}

}  // namespace
