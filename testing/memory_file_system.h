// A file system in memory for tests, the double of the POSIX one: one drive
// C with a current directory, files as byte strings, and faults injected
// at a chosen step of a load or a save with a chosen system error number,
// which becomes its message through the POSIX file system's own table (or
// through another platform's, see errorTable).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/file_system.h"

// The steps at which a fault can be injected.
enum class FileStep {
  open,           // opening for reading, or creating the temporary file or the new file of a save
  write,          // the Nth write of a save (see Fault::nthWrite)
  read,           // any read of a load
  flush,          // the temporary file's flush to the disk
  close,          // its close
  rename,         // the rename over the old file
  directoryFlush  // the directory's flush after the rename
};

struct FileFault {
  FileStep step;
  int errorNumber;
  int nthWrite = 1;  // for FileStep::write: the write that fails (1 = the first)
};

class MemoryFileSystem final : public FileSystem {
 public:
  std::string currentDirectory = "/PLAYERS";
  std::set<std::string> directories = {"/", "/PLAYERS"};
  std::map<std::string, std::string> files;  // path -> bytes
  std::set<std::string> readOnlyFiles;       // paths that may be read but not written
  std::optional<FileFault> fault;
  // The tables that turn the fault's error number into its failure (the
  // second when a file is being created): the POSIX file system's unless
  // a test of another platform's table sets its own.
  FatalError (*errorTable)(int errorNumber) = nullptr;
  FatalError (*createErrorTable)(int errorNumber) = nullptr;

  // Temporary files of saves still in progress, by path.
  std::map<std::string, std::string> temporaryFiles;
  // New files (beginNewFile) still being written, by path: they are in
  // `files` already, and go when the save is abandoned.
  std::set<std::string> newFilesInProgress;
  int writes = 0;     // writes of saves so far
  int openFiles = 0;  // handles open now

  // A path in the current directory.
  std::string pathOf(const std::string& name) const { return currentDirectory + "/" + name; }

  std::optional<std::string> currentDirectoryOfDrive(char drive) override;
  Failure openForReading(const std::string& path, FileForReading& file) override;
  Failure readFromFile(FileForReading& file, unsigned char* buffer, std::size_t size, std::size_t& count) override;
  void closeForReading(FileForReading& file) override;
  Failure beginReplacement(const std::string& path, FileReplacement& replacement) override;
  Failure beginNewFile(const std::string& path, FileReplacement& replacement) override;
  Failure writeToReplacement(FileReplacement& replacement, const unsigned char* bytes, std::size_t size) override;
  Failure commitReplacement(FileReplacement& replacement) override;
  void abandonReplacement(FileReplacement& replacement) override;

 private:
  // The injected fault's failure when `step` is the faulty one.
  Failure faultAt(FileStep step) const;
  // The fault's failure when it strikes the creation of a file.
  FatalError createFailure() const;

  struct Writer {
    std::string targetPath;
    std::string temporaryPath;  // empty for a new file
  };
  std::map<int, Writer> writers_;
  // The bytes a writer writes to.
  std::string& bytesOf(const Writer& writer);

  struct Reader {
    std::string path;
    std::size_t position = 0;
  };
  std::map<int, Reader> readers_;
  int nextHandle_ = 3;
};
