#include "posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/emergency_steps.h"
#include "platform/hex_digits.h"
#include "posix/system_errors.h"

namespace {

class PosixFileSystem final : public FileSystem {
 public:
  PosixFileSystem();
  std::optional<std::string> currentDirectoryOfDrive(char drive) override;
  Failure openForReading(const std::string& path, FileForReading& file) override;
  Failure readFromFile(FileForReading& file, unsigned char* buffer, std::size_t size, std::size_t& count) override;
  void closeForReading(FileForReading& file) override;
  Failure beginReplacement(const std::string& path, FileReplacement& replacement) override;
  Failure beginNewFile(const std::string& path, FileReplacement& replacement) override;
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
  std::string name = ".QUARTOK-" + std::to_string(getpid()) + "-" + hexDigits(static_cast<std::uint32_t>(mix), 8) + ".TMP";
  return directory == "/" ? "/" + name : directory + "/" + name;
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

// ---- Saving ----------------------------------------------------------------------

namespace {

// How a save reaches the disk.
enum class SaveKind {
  throughTemporary,  // a temporary file beside the target, renamed over it at the end
  inPlace,           // the target itself, given its old bytes back on a failure
  newFile,           // a file created where nothing was
};

struct Save {
  SaveKind kind = SaveKind::throughTemporary;
  std::string targetPath;     // the file saved (symbolic links followed for a replacement)
  std::string temporaryPath;  // through a temporary file
  int handle = -1;
  // In place: the old bytes, how far from the start new ones have been
  // written, whether the file has been cut to the new length, and the
  // signal mask to go back to once the ending signals are let through.
  std::string oldContents;
  std::size_t written = 0;
  bool cut = false;
  bool signalsHeld = false;
  sigset_t signalsBefore{};
};

// Saves in progress, by handle: the character file's, and the recovery
// file's while the run ends.
constexpr int mostSaves = 2;
std::array<std::optional<Save>, mostSaves> saves;

// For the emergency step, by handle: the file that goes if a signal ends
// the run (the temporary file, or a new file not yet complete). The path is
// in place before the flag is set; the flag is cleared before the file is
// renamed away, complete, or removed.
char unfinishedPaths[mostSaves][PATH_MAX + 1];
volatile sig_atomic_t unfinishedExists[mostSaves] = {};

void noteUnfinished(int handle, const std::string& path) {
  if (path.size() > PATH_MAX) return;
  path.copy(unfinishedPaths[handle], path.size());
  unfinishedPaths[handle][path.size()] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the path is complete before a handler may read it
  unfinishedExists[handle] = 1;
}

void forgetUnfinished(int handle) { unfinishedExists[handle] = 0; }

// The emergency step. Safe in a signal handler.
void removeUnfinishedSaves() {
  for (int handle = 0; handle < mostSaves; ++handle) {
    if (unfinishedExists[handle] != 0) unlink(unfinishedPaths[handle]);
    unfinishedExists[handle] = 0;
  }
}

Save* saveOf(const FileReplacement& replacement) {
  if (replacement.handle < 0 || replacement.handle >= mostSaves) return nullptr;
  std::optional<Save>& save = saves[static_cast<std::size_t>(replacement.handle)];
  return save ? &*save : nullptr;
}

// A free handle with a fresh save, or nothing when every one is in use.
Save* startSave(FileReplacement& replacement) {
  replacement.handle = -1;
  for (int handle = 0; handle < mostSaves; ++handle) {
    std::optional<Save>& save = saves[static_cast<std::size_t>(handle)];
    if (save) continue;
    save.emplace();
    replacement.handle = handle;
    return &*save;
  }
  return nullptr;
}

void endSave(FileReplacement& replacement) {
  if (replacement.handle >= 0 && replacement.handle < mostSaves) {
    forgetUnfinished(replacement.handle);
    saves[static_cast<std::size_t>(replacement.handle)].reset();
  }
  replacement.handle = -1;
}

// The signals that end the run from outside (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT) are held while a file saved in place holds new bytes that are
// not complete, and acted on once it is whole again, old or new.
void holdEndingSignals(Save& save) {
  if (save.signalsHeld) return;
  sigset_t ending;
  sigemptyset(&ending);
  for (int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaddset(&ending, signalNumber);
  sigprocmask(SIG_BLOCK, &ending, &save.signalsBefore);
  save.signalsHeld = true;
}

void releaseEndingSignals(Save& save) {
  if (!save.signalsHeld) return;
  save.signalsHeld = false;
  sigprocmask(SIG_SETMASK, &save.signalsBefore, nullptr);  // a held signal is acted on here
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

// Writes all bytes at the file's position; `written` grows by what the
// file took, also when it did not take everything.
Failure writeAllTo(int handle, const unsigned char* bytes, std::size_t size, std::size_t& written) {
  while (size > 0) {
    ssize_t took = write(handle, bytes, size);
    if (took < 0) {
      if (errno == EINTR) continue;
      return fatalErrorOfSystemError(errno);
    }
    if (took == 0) return FatalError::diskFull;  // the disk took fewer bytes than it was given
    bytes += took;
    size -= static_cast<std::size_t>(took);
    written += static_cast<std::size_t>(took);
  }
  return {};
}

// Writes all bytes at `offset`, for putting old bytes back.
bool writeAllAt(int handle, const char* bytes, std::size_t size, off_t offset) {
  while (size > 0) {
    ssize_t took = pwrite(handle, bytes, size, offset);
    if (took < 0 && errno == EINTR) continue;
    if (took <= 0) return false;
    bytes += took;
    size -= static_cast<std::size_t>(took);
    offset += took;
  }
  return true;
}

// A save in place, for a file that may be written in a directory that
// takes no temporary file: it is opened without cutting it, and its old
// contents are kept to be written back should the save fail.
Failure beginInPlace(Save& save) {
  if (Failure failure = readWholeFile(save.targetPath, save.oldContents)) return failure;
  int handle = openRetrying(save.targetPath.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (handle < 0) return fatalErrorOfSystemError(errno);
  fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
  save.handle = handle;
  save.kind = SaveKind::inPlace;
  return {};
}

// Gives a file saved in place its old bytes back. The new bytes covered
// only the start of the file, so only that part is written again (never
// beyond where the failed writes reached, so a size limit that stopped
// them cannot stop this), and a file grown past its old length is cut
// back; only a file already cut to a shorter new length has to grow. As
// far as the disk allows: the run is ending on a failure of its own
// already.
void restoreInPlace(Save& save) {
  if (save.written == 0 && !save.cut) return;
  const std::size_t oldSize = save.oldContents.size();
  const std::size_t rewrite = save.cut ? oldSize : std::min(save.written, oldSize);
  if (save.written > oldSize && ftruncate(save.handle, static_cast<off_t>(oldSize)) != 0) return;
  if (writeAllAt(save.handle, save.oldContents.data(), rewrite, 0)) fsync(save.handle);
}

// Flushes and closes a file whose bytes are all written. Some file
// systems report a failed write-back only at the close; EINTR leaves the
// descriptor closed and the data flushed before.
Failure flushAndClose(Save& save) {
  if (fsync(save.handle) != 0) return fatalErrorOfSystemError(errno);
  int closed = close(save.handle);
  save.handle = -1;
  if (closed != 0 && errno != EINTR) return fatalErrorOfSystemError(errno);
  return {};
}

// The last steps of a save in place, once every new byte is written: a
// longer old file is cut to the new length only once the new bytes are
// on the disk (the old bytes are needed no more), then flushed and closed.
Failure finishInPlace(Save& save) {
  if (save.written < save.oldContents.size()) {
    if (fsync(save.handle) != 0) return fatalErrorOfSystemError(errno);
    if (ftruncate(save.handle, static_cast<off_t>(save.written)) != 0) return fatalErrorOfSystemError(errno);
    save.cut = true;
  }
  return flushAndClose(save);
}

}  // namespace

PosixFileSystem::PosixFileSystem() { addEmergencyStep(removeUnfinishedSaves); }

Failure PosixFileSystem::beginReplacement(const std::string& path, FileReplacement& replacement) {
  ignoreFileSizeSignal();
  Save* save = startSave(replacement);
  if (save == nullptr) return FatalError::tooManyFiles;
  save->targetPath = path;
  Failure failure = [&]() -> Failure {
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
        save->targetPath = resolved;
        std::free(resolved);
      }
    } else {
      int error = errno;
      if (error != ENOENT) return fatalErrorOfSystemError(error);
      // A link to a file that is not there yet: the file is created where
      // the link points, and the link stays.
      if (Failure failed = followDanglingLink(path, save->targetPath)) return failed;
      if (!isDirectory(directoryOf(save->targetPath))) return FatalError::pathNotFound;
    }

    // A new file gets 0666 less the umask from open itself; an existing
    // file's mode is set once the file is there, before anything is in it.
    std::string directory = directoryOf(save->targetPath);
    int handle = -1;
    std::string temporary;
    for (unsigned attempt = 0; handle < 0; ++attempt) {
      temporary = temporaryName(directory, attempt);
      handle = openRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, exists ? 0600 : 0666);
      if (handle < 0 && (errno != EEXIST || attempt >= 100)) {
        int error = errno;
        if (error == ENOENT) return FatalError::pathNotFound;  // the directory went away meanwhile
        if (exists && (error == EACCES || error == EPERM)) return beginInPlace(*save);
        return fatalErrorOfCreateError(error);
      }
    }
    save->handle = handle;
    save->temporaryPath = temporary;
    noteUnfinished(replacement.handle, temporary);

    if (exists) {
      // Keep the owner where the system allows it (it does for root, and for
      // a group the user belongs to); chown comes first because it clears
      // the set-id bits.
      if ((old.st_uid != geteuid() || old.st_gid != getegid()) && fchown(handle, old.st_uid, old.st_gid) != 0) {
        // the new file keeps the saving user as its owner
      }
      if (fchmod(handle, old.st_mode & 07777) != 0) return fatalErrorOfSystemError(errno);
    }
    return {};
  }();
  if (failure) abandonReplacement(replacement);
  return failure;
}

Failure PosixFileSystem::beginNewFile(const std::string& path, FileReplacement& replacement) {
  ignoreFileSizeSignal();
  Save* save = startSave(replacement);
  if (save == nullptr) return FatalError::tooManyFiles;
  // O_EXCL: any entry of that name, a symbolic link included, is refused
  // with EEXIST, and a link is never followed.
  int handle = openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  if (handle < 0) {
    int error = errno;
    endSave(replacement);
    if (error == ENOENT) return FatalError::pathNotFound;
    if (error == EEXIST) return FatalError::pathFileAccessError;
    return fatalErrorOfCreateError(error);
  }
  save->kind = SaveKind::newFile;
  save->targetPath = path;
  save->handle = handle;
  noteUnfinished(replacement.handle, path);
  return {};
}

Failure PosixFileSystem::writeToReplacement(FileReplacement& replacement, const unsigned char* bytes, std::size_t size) {
  Save* save = saveOf(replacement);
  if (save == nullptr || save->handle < 0) return FatalError::deviceIoError;
  if (save->kind == SaveKind::inPlace) holdEndingSignals(*save);
  return writeAllTo(save->handle, bytes, size, save->written);
}

Failure PosixFileSystem::commitReplacement(FileReplacement& replacement) {
  Save* save = saveOf(replacement);
  if (save == nullptr || save->handle < 0) return FatalError::deviceIoError;
  switch (save->kind) {
    case SaveKind::inPlace: {
      holdEndingSignals(*save);  // already held since the first write, if there was one
      if (Failure failure = finishInPlace(*save)) return failure;
      releaseEndingSignals(*save);
      endSave(replacement);
      return {};
    }
    case SaveKind::newFile: {
      if (Failure failure = flushAndClose(*save)) return failure;
      std::string directory = directoryOf(save->targetPath);
      endSave(replacement);  // complete: it stays
      return syncDirectory(directory);
    }
    case SaveKind::throughTemporary:
      break;
  }
  if (Failure failure = flushAndClose(*save)) return failure;
  // The temporary file is either renamed or still to be removed, never
  // left behind by a signal in between.
  holdEndingSignals(*save);
  forgetUnfinished(replacement.handle);
  if (rename(save->temporaryPath.c_str(), save->targetPath.c_str()) != 0) {
    int error = errno;
    noteUnfinished(replacement.handle, save->temporaryPath);
    releaseEndingSignals(*save);
    return fatalErrorOfSystemError(error);
  }
  releaseEndingSignals(*save);
  std::string directory = directoryOf(save->targetPath);
  endSave(replacement);
  return syncDirectory(directory);
}

void PosixFileSystem::abandonReplacement(FileReplacement& replacement) {
  Save* save = saveOf(replacement);
  if (save == nullptr) {
    replacement.handle = -1;
    return;
  }
  if (save->kind == SaveKind::inPlace) {
    if (save->handle < 0 && (save->written > 0 || save->cut)) {
      // The close failed after the new bytes were written: open it again to
      // put the old ones back.
      save->handle = openRetrying(save->targetPath.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    }
    if (save->handle >= 0) restoreInPlace(*save);
  }
  if (save->handle >= 0) close(save->handle);
  save->handle = -1;
  forgetUnfinished(replacement.handle);
  if (save->kind == SaveKind::throughTemporary && !save->temporaryPath.empty()) unlink(save->temporaryPath.c_str());
  if (save->kind == SaveKind::newFile) unlink(save->targetPath.c_str());
  releaseEndingSignals(*save);
  endSave(replacement);
}

FileSystem& posixFileSystem() {
  static PosixFileSystem files;
  return files;
}
