#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "posix/posix_file_system.h"

namespace {

TEST(FileSystemTest, SystemErrorsBecomeTheirMessages) {
  struct ErrorCase {
    int errorNumber;
    FatalError failure;
  };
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

}  // namespace
