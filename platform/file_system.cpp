/*
 * Hands callers the installed file system, or a stateless fallback while the pointer in
 * installedServices is null.
 */
#include "platform/file_system.h"

#include "platform/installed_services.h"

namespace {

class NoFileSystem final : public FileSystem {
 public:
  std::optional<std::string> currentDirectoryOfDrive(char) override { return std::nullopt; }
  Failure openForReading(const std::string&, FileForReading&) override { return FatalError::deviceUnavailable; }
  // The count is left untouched here, so a caller must check the failure before using it.
  Failure readFromFile(FileForReading&, unsigned char*, std::size_t, std::size_t&) override {
    return FatalError::deviceUnavailable;
  }
  // Nothing was ever opened, so closing and abandoning have nothing to release.
  void closeForReading(FileForReading&) override {}
  Failure beginReplacement(const std::string&, FileReplacement&) override { return FatalError::deviceUnavailable; }
  Failure beginNewFile(const std::string&, FileReplacement&) override { return FatalError::deviceUnavailable; }
  Failure writeToReplacement(FileReplacement&, const unsigned char*, std::size_t) override {
    return FatalError::deviceUnavailable;
  }
  Failure commitReplacement(FileReplacement&) override { return FatalError::deviceUnavailable; }
  void abandonReplacement(FileReplacement&) override {}
};

NoFileSystem noFileSystem;

}  // namespace

// The pointer is looked up at each call; a reference kept from earlier still leads to the previous
// object.
FileSystem& fileSystem() {
  if (installedServices.fileSystem == nullptr) return noFileSystem;
  return *installedServices.fileSystem;
}

// Ownership stays with the caller; null brings the refusals back.
void setFileSystem(FileSystem* files) { installedServices.fileSystem = files; }
