#include "posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

class PosixFileSystem final : public FileSystem {
 public:
  std::optional<std::string> currentDirectoryOfDrive(char drive) override;
  Failure openForReading(const std::string& path, FileForReading& file) override;
  Failure readFromFile(FileForReading& file, unsigned char* buffer, std::size_t size, std::size_t& count) override;
  void closeForReading(FileForReading& file) override;
  Failure beginReplacement(const std::string& path, FileReplacement& replacement) override;
  Failure writeToReplacement(FileReplacement& replacement, const unsigned char* bytes, std::size_t size) override;
  Failure commitReplacement(FileReplacement& replacement) override;
  void abandonReplacement(FileReplacement& replacement) override;
};

// ---- Paths -------------------------------------------------------------------

// The directory part of an absolute path ("/" for a file in the root).
std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

bool isDirectory(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// ENOENT means either that the file is missing or that a directory of its
// path is; the user is told which.
FatalError missingFailure(const std::string& path, FatalError whenOnlyTheFileIsMissing) {
  return isDirectory(directoryOf(path)) ? whenOnlyTheFileIsMissing : FatalError::pathNotFound;
}

// ---- Small wrappers ----------------------------------------------------------

int openRetrying(const char* path, int flags, mode_t mode = 0) {
  for (;;) {
    int handle = open(path, flags, mode);
    if (handle >= 0 || errno != EINTR) return handle;
  }
}

// A file-size limit must make a write fail with EFBIG ("Disk full") rather
// than kill the program, so the signal it raises is ignored.
void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

// A name for the temporary file that no other save can be using: the
// process id and a number that changes with every attempt. O_EXCL makes
// sure an existing file of that name is never touched.
std::string temporaryName(const std::string& directory, unsigned attempt) {
  static unsigned counter = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(counter++) << 20) ^ attempt;
  char name[64];
  std::snprintf(name, sizeof name, ".QUARTOK-%ld-%08lX.TMP", static_cast<long>(getpid()), mix & 0xFFFFFFFFUL);
  return directory == "/" ? "/" + std::string(name) : directory + "/" + name;
}

// Flushes a directory so that a rename in it reaches the disk. File
// systems that cannot flush a directory say so with EINVAL; that is no
// failure of the save.
Failure syncDirectory(const std::string& directory) {
  int handle = openRetrying(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) return {};  // a directory we may write but not read; the rename is done
  Failure failure;
  if (fsync(handle) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
    failure = fatalErrorOfSystemError(errno);
  }
  close(handle);
  return failure;
}

}  // namespace

std::optional<std::string> PosixFileSystem::currentDirectoryOfDrive(char drive) {
  if (drive != 'C') return std::nullopt;
  std::vector<char> buffer(256);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) return std::string(buffer.data());
    if (errno != ERANGE) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

// ---- Reading -------------------------------------------------------------------

Failure PosixFileSystem::openForReading(const std::string& path, FileForReading& file) {
  // O_NONBLOCK keeps a FIFO of that name from blocking the open; it is
  // refused below like every other thing that is not a plain file.
  int handle = openRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (handle < 0) {
    int error = errno;
    if (error == ENOENT) return missingFailure(path, FatalError::fileNotFound);
    return fatalErrorOfSystemError(error);
  }
  struct stat status {};
  if (fstat(handle, &status) != 0) {
    int error = errno;
    close(handle);
    return fatalErrorOfSystemError(error);
  }
  if (!S_ISREG(status.st_mode)) {
    close(handle);
    return FatalError::pathFileAccessError;
  }
  fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
  file.handle = handle;
  return {};
}

Failure PosixFileSystem::readFromFile(FileForReading& file, unsigned char* buffer, std::size_t size, std::size_t& count) {
  for (;;) {
    ssize_t got = read(file.handle, buffer, size);
    if (got >= 0) {
      count = static_cast<std::size_t>(got);
      return {};
    }
    if (errno != EINTR) return fatalErrorOfSystemError(errno);
  }
}

void PosixFileSystem::closeForReading(FileForReading& file) {
  if (file.handle >= 0) close(file.handle);
  file.handle = -1;
}

// ---- Replacing -------------------------------------------------------------------

namespace {

// The temporary file of the save in progress, for the signal handlers:
// the path is in place before the flag is set, once the file exists and
// before anything is written to it; the flag is cleared before the file is
// renamed away or removed.
char unfinishedSavePath[PATH_MAX + 1];
volatile sig_atomic_t unfinishedSaveExists = 0;

void noteUnfinishedSave(const std::string& path) {
  if (path.size() > PATH_MAX) return;
  path.copy(unfinishedSavePath, path.size());
  unfinishedSavePath[path.size()] = '\0';
  unfinishedSaveExists = 1;
}

// Where a save through a symbolic link must go when the file it points at
// does not exist yet: the end of the chain of links, which is then created
// like any new file. Nothing when `path` is no link.
Failure followDanglingLink(const std::string& path, std::string& target) {
  target = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat link {};
    if (lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return {};
    std::vector<char> text(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : PATH_MAX) + 1);
    ssize_t length = readlink(target.c_str(), text.data(), text.size());
    if (length < 0) return fatalErrorOfSystemError(errno);
    std::string next(text.data(), static_cast<std::size_t>(length));
    if (next.empty()) return FatalError::pathNotFound;
    if (next.front() == '/') {
      target = next;
    } else {
      target = directoryOf(target).append("/").append(next);
    }
  }
  return FatalError::pathNotFound;  // a loop of links
}

// The old contents of a file that is saved in place, so that a failed save
// can put them back.
Failure readWholeFile(const std::string& path, std::string& contents) {
  int handle = openRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (handle < 0) return fatalErrorOfSystemError(errno);
  contents.clear();
  char buffer[4096];
  for (;;) {
    ssize_t got = read(handle, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      int error = errno;
      close(handle);
      if (got < 0) return fatalErrorOfSystemError(error);
      return {};
    }
    contents.append(buffer, static_cast<std::size_t>(got));
  }
}

Failure writeAllTo(int handle, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t written = write(handle, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return fatalErrorOfSystemError(errno);
    }
    if (written == 0) return FatalError::diskFull;  // the disk took fewer bytes than it was given
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return {};
}

// A save in place, for a file that may be written in a directory that
// takes no temporary file: it is opened without cutting it, and its old
// contents are kept to be written back should the save fail.
Failure beginInPlace(FileReplacement& replacement) {
  if (Failure failure = readWholeFile(replacement.targetPath, replacement.oldContents)) return failure;
  int handle = openRetrying(replacement.targetPath.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (handle < 0) return fatalErrorOfSystemError(errno);
  fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
  replacement.handle = handle;
  replacement.inPlace = true;
  return {};
}

// Cuts a file saved in place before its first new byte.
Failure emptyInPlace(FileReplacement& replacement) {
  if (replacement.emptied) return {};
  if (ftruncate(replacement.handle, 0) != 0) return fatalErrorOfSystemError(errno);
  replacement.emptied = true;
  return {};
}

// Puts the old contents of a file saved in place back, as far as the disk
// allows: the run is ending on a failure of its own already.
void restoreInPlace(FileReplacement& replacement) {
  if (!replacement.emptied) return;
  if (ftruncate(replacement.handle, 0) != 0 || lseek(replacement.handle, 0, SEEK_SET) != 0) return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(replacement.oldContents.data());
  if (!writeAllTo(replacement.handle, bytes, replacement.oldContents.size())) fsync(replacement.handle);
}

}  // namespace

void removeUnfinishedSave() {
  if (unfinishedSaveExists != 0) unlink(unfinishedSavePath);
  unfinishedSaveExists = 0;
}

Failure PosixFileSystem::beginReplacement(const std::string& path, FileReplacement& replacement) {
  ignoreFileSizeSignal();
  replacement = {};
  replacement.targetPath = path;

  struct stat old {};
  bool exists = stat(path.c_str(), &old) == 0;
  if (exists) {
    // The checks an existing file has to pass before anything is written.
    if (!S_ISREG(old.st_mode)) return FatalError::pathFileAccessError;
    int probe = openRetrying(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (probe < 0) return fatalErrorOfSystemError(errno);
    close(probe);
    // A symbolic link keeps pointing at the file; the file itself is replaced.
    struct stat link {};
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      char* resolved = realpath(path.c_str(), nullptr);
      if (resolved == nullptr) return fatalErrorOfSystemError(errno);
      replacement.targetPath = resolved;
      std::free(resolved);
    }
  } else {
    int error = errno;
    if (error != ENOENT) return fatalErrorOfSystemError(error);
    // A link to a file that is not there yet: the file is created where
    // the link points, and the link stays.
    if (Failure failure = followDanglingLink(path, replacement.targetPath)) return failure;
    if (!isDirectory(directoryOf(replacement.targetPath))) return FatalError::pathNotFound;
  }

  // A new file gets 0666 less the umask from open itself; an existing
  // file's mode is set once the file is there, before anything is in it.
  std::string directory = directoryOf(replacement.targetPath);
  int handle = -1;
  std::string temporary;
  for (unsigned attempt = 0; handle < 0; ++attempt) {
    temporary = temporaryName(directory, attempt);
    handle = openRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, exists ? 0600 : 0666);
    if (handle < 0 && (errno != EEXIST || attempt >= 100)) {
      int error = errno;
      if (error == ENOENT) return FatalError::pathNotFound;  // the directory went away meanwhile
      if (exists && (error == EACCES || error == EPERM)) return beginInPlace(replacement);
      return fatalErrorOfCreateError(error);
    }
  }
  replacement.handle = handle;
  replacement.temporaryPath = temporary;
  noteUnfinishedSave(temporary);

  if (exists) {
    // Keep the owner where the system allows it (it does for root, and for
    // a group the user belongs to); chown comes first because it clears
    // the set-id bits.
    if ((old.st_uid != geteuid() || old.st_gid != getegid()) && fchown(handle, old.st_uid, old.st_gid) != 0) {
      // the new file keeps the saving user as its owner
    }
    if (fchmod(handle, old.st_mode & 07777) != 0) {
      int error = errno;
      abandonReplacement(replacement);
      return fatalErrorOfSystemError(error);
    }
  }
  return {};
}

Failure PosixFileSystem::writeToReplacement(FileReplacement& replacement, const unsigned char* bytes, std::size_t size) {
  if (replacement.inPlace) {
    if (Failure failure = emptyInPlace(replacement)) return failure;
  }
  return writeAllTo(replacement.handle, bytes, size);
}

Failure PosixFileSystem::commitReplacement(FileReplacement& replacement) {
  if (replacement.inPlace) {
    // A save that wrote nothing still leaves an empty file.
    if (Failure failure = emptyInPlace(replacement)) return failure;
  }
  if (fsync(replacement.handle) != 0) return fatalErrorOfSystemError(errno);
  int closed = close(replacement.handle);
  replacement.handle = -1;
  // Some file systems report a failed write-back only at the close; EINTR
  // leaves the descriptor closed and the data flushed above.
  if (closed != 0 && errno != EINTR) return fatalErrorOfSystemError(errno);
  if (replacement.inPlace) {
    replacement = {};
    return {};
  }
  unfinishedSaveExists = 0;
  if (rename(replacement.temporaryPath.c_str(), replacement.targetPath.c_str()) != 0) {
    int error = errno;
    unfinishedSaveExists = 1;
    return fatalErrorOfSystemError(error);
  }
  replacement.temporaryPath.clear();
  return syncDirectory(directoryOf(replacement.targetPath));
}

void PosixFileSystem::abandonReplacement(FileReplacement& replacement) {
  if (replacement.inPlace && replacement.handle < 0 && replacement.emptied) {
    // The close failed after the new bytes were written: open it again to
    // put the old ones back.
    replacement.handle = openRetrying(replacement.targetPath.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  }
  if (replacement.inPlace && replacement.handle >= 0) restoreInPlace(replacement);
  if (replacement.handle >= 0) close(replacement.handle);
  replacement.handle = -1;
  unfinishedSaveExists = 0;
  if (!replacement.temporaryPath.empty()) unlink(replacement.temporaryPath.c_str());
  replacement = {};
}

FileSystem& posixFileSystem() {
  static PosixFileSystem files;
  return files;
}
