/*
 * Keeps a small disk in maps and follows the two ways a file is used. A load opens, reads in
 * pieces and closes, with a position kept for each handle. A save begins a replacement, appends to
 * a temporary entry, then commits it over the target or abandons it, so the old contents stay
 * until the commit reaches its rename.
 */
#include "testing/memory_file_system.h"

#include <algorithm>

namespace {

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  // "/PLAYERS/A.PLR" gives "/PLAYERS"; "/A.PLR" gives "/", where cutting at slash 0 would leave an
  // empty string.
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

Failure MemoryFileSystem::faultAt(FileStep step) const {
  if (!fault || fault->step != step) return {};
  // The current write is already counted in writes, so nthWrite 3 fails the third write alone.
  if (step == FileStep::write && writes != fault->nthWrite) return {};
  return fatalErrorOfSystemError(fault->errorNumber);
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
  // At the end of the file count becomes 0 and the read still succeeds.
  count = std::min(size, bytes.size() - reader.position);
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(reader.position), count, buffer);
  reader.position += count;
  return {};
}

void MemoryFileSystem::closeForReading(FileForReading& file) {
  if (readers_.erase(file.handle) != 0) --openFiles;
  file.handle = -1;
}

Failure MemoryFileSystem::beginReplacement(const std::string& path, FileReplacement& replacement) {
  replacement = {};
  replacement.targetPath = path;
  if (directories.count(path) != 0 || readOnlyFiles.count(path) != 0) return FatalError::pathFileAccessError;
  if (directories.count(directoryOf(path)) == 0) return FatalError::pathNotFound;
  if (fault && fault->step == FileStep::open) return fatalErrorOfCreateError(fault->errorNumber);
  // The handle number keeps the names of overlapping saves apart; a new object starts with
  // ".QUARTOK-3.TMP".
  replacement.temporaryPath = directoryOf(path) + "/.QUARTOK-" + std::to_string(nextHandle_) + ".TMP";
  replacement.handle = nextHandle_++;
  temporaryFiles[replacement.temporaryPath] = "";
  ++openFiles;
  return {};
}

Failure MemoryFileSystem::writeToReplacement(FileReplacement& replacement, const unsigned char* bytes,
                                             std::size_t size) {
  ++writes;
  if (Failure failure = faultAt(FileStep::write)) return failure;
  temporaryFiles.at(replacement.temporaryPath).append(reinterpret_cast<const char*>(bytes), size);
  return {};
}

Failure MemoryFileSystem::commitReplacement(FileReplacement& replacement) {
  if (Failure failure = faultAt(FileStep::flush)) return failure;
  // From here on the handle counts as closed even if a later step fails, so that
  // abandonReplacement does not lower openFiles a second time.
  replacement.handle = -1;
  --openFiles;
  if (Failure failure = faultAt(FileStep::close)) return failure;
  if (Failure failure = faultAt(FileStep::rename)) return failure;
  files[replacement.targetPath] = temporaryFiles.at(replacement.temporaryPath);
  temporaryFiles.erase(replacement.temporaryPath);
  replacement.temporaryPath.clear();
  // A failure here comes when the target already holds the new bytes, and the cleared temporary
  // path leaves abandonReplacement nothing to remove.
  return faultAt(FileStep::directoryFlush);
}

void MemoryFileSystem::abandonReplacement(FileReplacement& replacement) {
  if (replacement.handle >= 0) --openFiles;
  replacement.handle = -1;
  if (!replacement.temporaryPath.empty()) temporaryFiles.erase(replacement.temporaryPath);
  replacement.temporaryPath.clear();
}
