#include "platform/posix_file_system.h"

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
    if (!isDirectory(directoryOf(path))) return FatalError::pathNotFound;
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
      return fatalErrorOfSystemError(error);
    }
  }
  replacement.handle = handle;
  replacement.temporaryPath = temporary;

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
  while (size > 0) {
    ssize_t written = write(replacement.handle, bytes, size);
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

Failure PosixFileSystem::commitReplacement(FileReplacement& replacement) {
  if (fsync(replacement.handle) != 0) return fatalErrorOfSystemError(errno);
  int closed = close(replacement.handle);
  replacement.handle = -1;
  // Some file systems report a failed write-back only at the close; EINTR
  // leaves the descriptor closed and the data flushed above.
  if (closed != 0 && errno != EINTR) return fatalErrorOfSystemError(errno);
  if (rename(replacement.temporaryPath.c_str(), replacement.targetPath.c_str()) != 0) {
    return fatalErrorOfSystemError(errno);
  }
  replacement.temporaryPath.clear();
  return syncDirectory(directoryOf(replacement.targetPath));
}

void PosixFileSystem::abandonReplacement(FileReplacement& replacement) {
  if (replacement.handle >= 0) close(replacement.handle);
  replacement.handle = -1;
  if (!replacement.temporaryPath.empty()) unlink(replacement.temporaryPath.c_str());
  replacement.temporaryPath.clear();
}

FileSystem& posixFileSystem() {
  static PosixFileSystem files;
  return files;
}
