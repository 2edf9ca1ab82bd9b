/*
 * Keeps open files in memory between the program's file calls and the page's store. An open for
 * reading fetches the whole file at once, and the reads then walk through that copy. A save
 * gathers its bytes under a handle, and the store is written only at the commit. Readers and
 * writers sit in separate maps but draw their handles from one counter, with -1 standing for no
 * open file.
 */
#include "web/browser_file_system.h"

#include <algorithm>
#include <map>
#include <utility>

#include "web/page_contract.h"
#include "web/storage_failures.h"

namespace {

// The name of a file directly in the root folder, or nothing for a path
// into a folder (the store has none).
std::optional<std::string> nameInRoot(const std::string& path) {
  // "/TAVIN.PLR" gives "TAVIN.PLR"; "/" alone is too short, and "/AC/DC" has a second slash, so
  // both give nothing.
  if (path.size() < 2 || path.front() != '/' || path.find('/', 1) != std::string::npos) return std::nullopt;
  return path.substr(1);
}

class BrowserFileSystem final : public FileSystem {
 public:
  std::optional<std::string> currentDirectoryOfDrive(char drive) override {
    if (drive != currentDrive) return std::nullopt;
    return "/";
  }

  Failure openForReading(const std::string& path, FileForReading& file) override {
    // Set before anything can fail, so a failed open leaves no handle from an earlier file.
    file.handle = -1;
    const std::optional<std::string> name = nameInRoot(path);
    if (!name) return FatalError::pathNotFound;
    StoredFile stored = pageStoredFile(*name);
    // The refusal is tested before the missing bytes: an unreadable storage also comes without
    // bytes and would otherwise pass for a file not found.
    if (!stored.refusal.empty()) return fatalErrorOfStorageFailure(stored.refusal, StorageStep::read);
    if (!stored.bytes) return FatalError::fileNotFound;
    file.handle = nextHandle_++;
    readers_[file.handle] = {std::move(*stored.bytes), 0};
    return {};
  }

  Failure readFromFile(FileForReading& file, unsigned char* buffer, std::size_t size, std::size_t& count) override {
    Reader& reader = readers_.at(file.handle);
    // Gives what is left when that is less than asked: 104 bytes read 64 at a time come as 64, 40
    // and then 0, which marks the end and is no failure.
    count = std::min(size, reader.bytes.size() - reader.position);
    std::copy_n(reader.bytes.begin() + static_cast<std::ptrdiff_t>(reader.position), count, buffer);
    reader.position += count;
    return {};
  }

  void closeForReading(FileForReading& file) override {
    readers_.erase(file.handle);
    file.handle = -1;
  }

  Failure beginReplacement(const std::string& path, FileReplacement& replacement) override {
    return begin(path, replacement, false);
  }

  Failure beginNewFile(const std::string& path, FileReplacement& replacement) override {
    return begin(path, replacement, true);
  }

  Failure writeToReplacement(FileReplacement& replacement, const unsigned char* bytes, std::size_t size) override {
    writers_.at(replacement.handle).bytes.append(reinterpret_cast<const char*>(bytes), size);
    return {};
  }

  // The store keeps the old file until the browser has stored the new one
  // in one transaction: a refusal leaves it as it was.
  Failure commitReplacement(FileReplacement& replacement) override {
    const Writer& writer = writers_.at(replacement.handle);
    const std::string refusal = pageStoreFile(writer.name, writer.bytes);
    // After a refusal the writer and its handle stay, so the caller still has to abandon the
    // replacement to drop the bytes.
    if (!refusal.empty()) return fatalErrorOfStorageFailure(refusal, StorageStep::write);
    // Erased only now, since writer refers into this map.
    writers_.erase(replacement.handle);
    replacement.handle = -1;
    return {};
  }

  void abandonReplacement(FileReplacement& replacement) override {
    writers_.erase(replacement.handle);
    replacement.handle = -1;
  }

 private:
  // Shared start of both kinds of save. It only reserves a handle and an empty buffer; the store
  // is asked about the name when it must be new, but not written.
  Failure begin(const std::string& path, FileReplacement& replacement, bool mustBeNew) {
    replacement.handle = -1;
    const std::optional<std::string> name = nameInRoot(path);
    if (!name) return FatalError::pathNotFound;
    // A file that must be new is not begun when the store cannot tell
    // whether the name is taken.
    if (mustBeNew) {
      const StoredFile stored = pageStoredFile(*name);
      if (!stored.refusal.empty()) return fatalErrorOfStorageFailure(stored.refusal, StorageStep::read);
      if (stored.bytes) return FatalError::pathFileAccessError;
    }
    replacement.handle = nextHandle_++;
    writers_[replacement.handle] = {*name, {}};
    return {};
  }

  struct Reader {
    std::string bytes;
    std::size_t position = 0;
  };
  struct Writer {
    std::string name;
    std::string bytes;
  };
  std::map<int, Reader> readers_;
  std::map<int, Writer> writers_;
  int nextHandle_ = 1;
};

}  // namespace

FileSystem& browserFileSystem() {
  // One object for the whole run, so open handles and the counter are shared by all callers.
  static BrowserFileSystem files;
  return files;
}
