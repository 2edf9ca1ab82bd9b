/*
 * Keeps files as strings in maps and hands out integer handles to readers and writers. A save
 * begins as a replacement, written to a temporary entry, or as a new file, written straight into
 * `files`; it then takes writes and ends in a commit or an abandon. The steps ask faultAt or
 * createFailure whether the injected fault strikes, and `openFiles` follows the handles so that
 * tests can see a leak.
 */
#include "testing/memory_file_system.h"

#include <algorithm>

#include "posix/system_errors.h"

namespace {

// "/PLAYERS/A.PLR" gives "/PLAYERS"; "/A.PLR" gives "/", not an empty string.
std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

// An empty Failure means the step goes on. A write fails only when its number equals nthWrite:
// with 3, writes 1, 2 and 4 succeed.
Failure MemoryFileSystem::faultAt(FileStep step) const {
  if (!fault || fault->step != step) return {};
  if (step == FileStep::write && writes != fault->nthWrite) return {};
  return errorTable ? errorTable(fault->errorNumber) : fatalErrorOfSystemError(fault->errorNumber);
}

// Reads `fault` unchecked, so callers must first see that one is set.
FatalError MemoryFileSystem::createFailure() const {
  return createErrorTable ? createErrorTable(fault->errorNumber) : fatalErrorOfCreateError(fault->errorNumber);
}

std::optional<std::string> MemoryFileSystem::currentDirectoryOfDrive(char drive) {
  if (drive != currentDrive) return std::nullopt;
  return currentDirectory;
}

Failure MemoryFileSystem::openForReading(const std::string& path, FileForReading& file) {
  if (Failure failure = faultAt(FileStep::open)) return failure;
  if (directories.count(path) != 0) return FatalError::pathFileAccessError;
  if (files.count(path) == 0) {
    return directories.count(directoryOf(path)) != 0 ? FatalError::fileNotFound : FatalError::pathNotFound;
  }
  file.handle = nextHandle_++;
  readers_[file.handle] = {path, 0};
  ++openFiles;
  return {};
}

Failure MemoryFileSystem::readFromFile(FileForReading& file, unsigned char* buffer, std::size_t size,
                                       std::size_t& count) {
  if (Failure failure = faultAt(FileStep::read)) return failure;
  Reader& reader = readers_.at(file.handle);
  const std::string& bytes = files.at(reader.path);
  // Five bytes read three at a time give counts 3, 2 and 0; the 0 marks the end and is no failure.
  count = std::min(size, bytes.size() - reader.position);
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(reader.position), count, buffer);
  reader.position += count;
  return {};
}

void MemoryFileSystem::closeForReading(FileForReading& file) {
  // Counts down only if the handle was open, so a second close changes nothing.
  if (readers_.erase(file.handle) != 0) --openFiles;
  file.handle = -1;
}

Failure MemoryFileSystem::beginReplacement(const std::string& path, FileReplacement& replacement) {
  replacement.handle = -1;
  if (directories.count(path) != 0 || readOnlyFiles.count(path) != 0) return FatalError::pathFileAccessError;
  if (directories.count(directoryOf(path)) == 0) return FatalError::pathNotFound;
  // Struck after the path checks, so a bad path gives its own error even with a fault set;
  // openForReading asks for the fault first.
  if (fault && fault->step == FileStep::open) return createFailure();
  // The handle number keeps names of simultaneous saves apart: the first handle, 3, gives
  // ".QUARTOK-3.TMP".
  std::string temporaryPath = directoryOf(path) + "/.QUARTOK-" + std::to_string(nextHandle_) + ".TMP";
  replacement.handle = nextHandle_++;
  writers_[replacement.handle] = {path, temporaryPath};
  temporaryFiles[temporaryPath] = "";
  ++openFiles;
  return {};
}

Failure MemoryFileSystem::beginNewFile(const std::string& path, FileReplacement& replacement) {
  replacement.handle = -1;
  if (directories.count(directoryOf(path)) == 0) return FatalError::pathNotFound;
  if (files.count(path) != 0 || directories.count(path) != 0) return FatalError::pathFileAccessError;
  if (fault && fault->step == FileStep::open) return createFailure();
  replacement.handle = nextHandle_++;
  // The empty temporary path marks a new file; bytesOf, commit and abandon choose by it.
  writers_[replacement.handle] = {path, ""};
  files[path] = "";
  newFilesInProgress.insert(path);
  ++openFiles;
  return {};
}

std::string& MemoryFileSystem::bytesOf(const Writer& writer) {
  return writer.temporaryPath.empty() ? files.at(writer.targetPath) : temporaryFiles.at(writer.temporaryPath);
}

Failure MemoryFileSystem::writeToReplacement(FileReplacement& replacement, const unsigned char* bytes,
                                             std::size_t size) {
  // Counted before the fault is asked, so the first write is number 1. A failed write counts too
  // but adds no bytes.
  ++writes;
  if (Failure failure = faultAt(FileStep::write)) return failure;
  bytesOf(writers_.at(replacement.handle)).append(reinterpret_cast<const char*>(bytes), size);
  return {};
}

Failure MemoryFileSystem::commitReplacement(FileReplacement& replacement) {
  Writer& writer = writers_.at(replacement.handle);
  // A failure up to the rename keeps the writer and its handle, so the caller must still abandon
  // the save.
  if (Failure failure = faultAt(FileStep::flush)) return failure;
  if (Failure failure = faultAt(FileStep::close)) return failure;
  if (writer.temporaryPath.empty()) {
    newFilesInProgress.erase(writer.targetPath);
  } else {
    if (Failure failure = faultAt(FileStep::rename)) return failure;
    files[writer.targetPath] = temporaryFiles.at(writer.temporaryPath);
    temporaryFiles.erase(writer.temporaryPath);
  }
  writers_.erase(replacement.handle);
  replacement.handle = -1;
  --openFiles;
  // The file is already in place and the handle gone: this failure is reported, but abandoning
  // afterwards undoes nothing.
  return faultAt(FileStep::directoryFlush);
}

void MemoryFileSystem::abandonReplacement(FileReplacement& replacement) {
  auto found = writers_.find(replacement.handle);
  // Handles start at 3, so -1 is never found and a repeated abandon does nothing.
  replacement.handle = -1;
  if (found == writers_.end()) return;
  const Writer& writer = found->second;
  if (writer.temporaryPath.empty()) {
    files.erase(writer.targetPath);
    newFilesInProgress.erase(writer.targetPath);
  } else {
    temporaryFiles.erase(writer.temporaryPath);
  }
  writers_.erase(found);
  --openFiles;
}
