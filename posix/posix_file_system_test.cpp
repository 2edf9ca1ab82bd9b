/*
 * Checks the error mapping, the drive lookup, the emergency cleanup and the creation of new files,
 * the last two on real files in a temporary directory. The tests that touch files go through the
 * one object posixFileSystem() returns, so its save slots and emergency flags carry over from test
 * to test. A save begun here must therefore be committed or abandoned before its test ends.
 */
#include "platform/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

#include "platform/emergency_steps.h"
#include "posix/posix_file_system.h"
#include "posix/system_errors.h"
#include "testing/temporary_directory.h"
#include "testing/test_files.h"

namespace {

TEST(FileSystemTest, SystemErrorsBecomeTheirMessages) {
  struct ErrorCase {
    int errorNumber;
    FatalError failure;
  };
  // ENOENT maps to pathNotFound here; openForReading picks fileNotFound itself when the directory
  // exists, before it would consult this mapping.
  const ErrorCase cases[] = {
      {ENOENT, FatalError::pathNotFound},       {ENOTDIR, FatalError::pathNotFound},
      {ELOOP, FatalError::pathNotFound},        {EACCES, FatalError::pathFileAccessError},
      {EPERM, FatalError::pathFileAccessError}, {EISDIR, FatalError::pathFileAccessError},
      {EROFS, FatalError::permissionDenied},    {ETXTBSY, FatalError::permissionDenied},
      {EBUSY, FatalError::permissionDenied},    {EMFILE, FatalError::tooManyFiles},
      {ENFILE, FatalError::tooManyFiles},       {ENOSPC, FatalError::diskFull},
      {EDQUOT, FatalError::diskFull},           {EFBIG, FatalError::diskFull},
      {ENXIO, FatalError::deviceUnavailable},   {ENODEV, FatalError::deviceUnavailable},
      {ENAMETOOLONG, FatalError::badFileName},  {EIO, FatalError::deviceIoError},
      {ENOMEDIUM, FatalError::diskNotReady},    {EMEDIUMTYPE, FatalError::diskMediaError},
      {EINVAL, FatalError::deviceIoError},      {ENOMEM, FatalError::deviceIoError},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(fatalErrorOfSystemError(c.errorNumber), c.failure) << c.errorNumber;
}

TEST(FileSystemTest, TheOnlyDriveIsC) {
  EXPECT_TRUE(posixFileSystem().currentDirectoryOfDrive('C'));
  EXPECT_EQ(posixFileSystem().currentDirectoryOfDrive('C')->front(), '/');
  for (char drive : {'A', 'B', 'D', 'Z', '1', ':'}) EXPECT_FALSE(posixFileSystem().currentDirectoryOfDrive(drive)) << drive;
}

// What the signal handlers run: the file of every save in progress goes
// (the temporary file of a replacement, a new file not yet complete), and
// the old file stays as it was.
TEST(FileSystemTest, TheEmergencyStepRemovesWhatSavesInProgressLeft) {
  // The first call to posixFileSystem() constructs the object, and its constructor registers the
  // step that runEmergencySteps() relies on below.
  FileSystem& files = posixFileSystem();
  TemporaryDirectory place;
  writeBytes(place / "OLD.PLR", "OLD");
  // These two saves take both slots, so a third begin would fail with tooManyFiles until one of
  // them ends.
  FileReplacement replacement;
  FileReplacement newFile;
  ASSERT_FALSE(files.beginReplacement(place / "OLD.PLR", replacement));
  ASSERT_FALSE(files.beginNewFile(place / "NEW.PLR", newFile));
  const unsigned char bytes[] = {'N', 'E', 'W'};
  ASSERT_FALSE(files.writeToReplacement(replacement, bytes, sizeof bytes));
  ASSERT_FALSE(files.writeToReplacement(newFile, bytes, sizeof bytes));
  EXPECT_EQ(directoryEntries(place.path()).size(), 3u);  // the old file, the temporary file, the new file
  runEmergencySteps();
  EXPECT_EQ(directoryEntries(place.path()), std::set<std::string>{"OLD.PLR"});
  EXPECT_EQ(readBytes(place / "OLD.PLR"), "OLD");
  // The step removed the files but left the slots taken and the descriptors open; abandoning
  // releases both, and its unlink of a name already gone is ignored.
  files.abandonReplacement(replacement);
  files.abandonReplacement(newFile);
  EXPECT_EQ(directoryEntries(place.path()), std::set<std::string>{"OLD.PLR"});
}

// A name already there in any form is refused, and nothing is written
// through it; a free name is created and kept by the commit.
TEST(FileSystemTest, ANewFileNeverTakesAnEntryThatIsThere) {
  FileSystem& files = posixFileSystem();
  TemporaryDirectory place;
  writeBytes(place / "FILE", "KEEP");
  ASSERT_EQ(symlink("MISSING", (place / "DANGLING").c_str()), 0);
  // The missing directory makes no difference: O_EXCL stops at the link itself with EEXIST, so the
  // result is not pathNotFound.
  ASSERT_EQ(symlink("NODIR/MISSING", (place / "INTO-NOTHING").c_str()), 0);
  ASSERT_EQ(symlink("FILE", (place / "TO-FILE").c_str()), 0);
  ASSERT_EQ(mkdir((place / "DIR").c_str(), 0777), 0);
  for (const char* name : {"FILE", "DANGLING", "INTO-NOTHING", "TO-FILE", "DIR"}) {
    FileReplacement replacement;
    EXPECT_EQ(files.beginNewFile(place / name, replacement), FatalError::pathFileAccessError) << name;
    // A refused begin must give its slot back. With two slots and five names, a slot kept after
    // each refusal would turn the third result into tooManyFiles.
    EXPECT_EQ(replacement.handle, -1) << name;
  }
  EXPECT_EQ(readBytes(place / "FILE"), "KEEP");
  // No MISSING entry may appear, which would mean that DANGLING had been followed.
  EXPECT_EQ(directoryEntries(place.path()),
            (std::set<std::string>{"DANGLING", "DIR", "FILE", "INTO-NOTHING", "TO-FILE"}));

  FileReplacement replacement;
  ASSERT_FALSE(files.beginNewFile(place / "FREE", replacement));
  const unsigned char bytes[] = {'N', 'E', 'W'};
  ASSERT_FALSE(files.writeToReplacement(replacement, bytes, sizeof bytes));
  ASSERT_FALSE(files.commitReplacement(replacement));
  EXPECT_EQ(readBytes(place / "FREE"), "NEW");
  runEmergencySteps();  // a finished file is no longer the emergency step's
  EXPECT_EQ(readBytes(place / "FREE"), "NEW");
}

}  // namespace
