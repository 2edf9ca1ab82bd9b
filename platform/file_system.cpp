#include "platform/file_system.h"

#include <cerrno>

namespace {

class NoFileSystem final : public FileSystem {
 public:
  std::optional<std::string> currentDirectoryOfDrive(char) override { return std::nullopt; }
  Failure openForReading(const std::string&, FileForReading&) override { return FatalError::deviceUnavailable; }
  // The count is left untouched, so it means nothing after a refusal.
  Failure readFromFile(FileForReading&, unsigned char*, std::size_t, std::size_t&) override {
    return FatalError::deviceUnavailable;
  }
  void closeForReading(FileForReading&) override {}
  Failure beginReplacement(const std::string&, FileReplacement&) override { return FatalError::deviceUnavailable; }
  Failure writeToReplacement(FileReplacement&, const unsigned char*, std::size_t) override {
    return FatalError::deviceUnavailable;
  }
  Failure commitReplacement(FileReplacement&) override { return FatalError::deviceUnavailable; }
  void abandonReplacement(FileReplacement&) override {}
};

NoFileSystem noFileSystem;
// Not owned: an installed file system must outlive its use here.
FileSystem* currentFileSystem = &noFileSystem;

}  // namespace

FileSystem& fileSystem() { return *currentFileSystem; }

// Null brings back the refusing file system, which lets a test undo its own installation.
void setFileSystem(FileSystem* files) { currentFileSystem = files != nullptr ? files : &noFileSystem; }

// ENOENT gives pathNotFound because the number alone does not tell a missing file from a missing
// directory. Numbers without a case, such as EIO, become deviceIoError.
FatalError fatalErrorOfSystemError(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return FatalError::pathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
      return FatalError::pathFileAccessError;
    case EROFS:
    case ETXTBSY:
    case EBUSY:
      return FatalError::permissionDenied;
    case EMFILE:
    case ENFILE:
      return FatalError::tooManyFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FatalError::diskFull;
    case ENXIO:
    case ENODEV:
      return FatalError::deviceUnavailable;
    case ENAMETOOLONG:
      return FatalError::badFileName;
    case ENOMEDIUM:
      return FatalError::diskNotReady;
    case EMEDIUMTYPE:
      return FatalError::diskMediaError;
    default:
      return FatalError::deviceIoError;
  }
}

// Only ENOSPC differs: EDQUOT, for example, is still diskFull when a file is created.
FatalError fatalErrorOfCreateError(int errorNumber) {
  return errorNumber == ENOSPC ? FatalError::tooManyFiles : fatalErrorOfSystemError(errorNumber);
}
