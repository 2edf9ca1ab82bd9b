// The file calls the saves and loads need, behind one interface: the real
// one over the operating system (posix_file_system) and an in-memory one
// for tests. The machine has one drive, C, whose root is / and whose
// current directory is the process's working directory. Every refusal
// comes back as the FatalError the program reports for it; the caller adds
// the place and ends the run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/failure.h"

// The drive that names without a drive letter use.
constexpr char currentDrive = 'C';

// A file open for reading; the handle belongs to the file system.
struct FileForReading {
  int handle = -1;
};

// A file being saved: the new contents go to a temporary file in the same
// directory as the target, which replaces the target only once it is
// complete and on the disk. Until then the old file stays as it was.
struct FileReplacement {
  std::string targetPath;     // the file that is replaced (symbolic links followed)
  std::string temporaryPath;  // empty when there is no temporary file
  int handle = -1;
  // Where the directory takes no temporary file but the file itself may be
  // written, it is written in place: cut at the first write, and given its
  // old contents back when the save fails.
  bool inPlace = false;
  bool emptied = false;
  std::string oldContents;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The current directory of a drive (an upper-case letter) as an absolute
  // system path; nothing when there is no such drive or it cannot be read.
  virtual std::optional<std::string> currentDirectoryOfDrive(char drive) = 0;

  // Opens an existing regular file for reading only. A missing file in an
  // existing directory is "File not found"; a missing directory is "Path
  // not found"; a directory (or any other thing that is not a plain file)
  // of that name is "Path/File access error".
  virtual Failure openForReading(const std::string& path, FileForReading& file) = 0;
  // Up to `size` bytes; 0 at the end of the file.
  virtual Failure readFromFile(FileForReading& file, unsigned char* buffer, std::size_t size, std::size_t& count) = 0;
  virtual void closeForReading(FileForReading& file) = 0;

  // Checks that the target may be written (an existing file that may not
  // be written, or a directory of that name, fails before anything is
  // written) and creates the temporary file: mode 0666 less the umask for
  // a new file, the old file's mode for an existing one.
  virtual Failure beginReplacement(const std::string& path, FileReplacement& replacement) = 0;
  virtual Failure writeToReplacement(FileReplacement& replacement, const unsigned char* bytes, std::size_t size) = 0;
  // Flushes the temporary file to the disk, renames it over the target and
  // flushes the directory.
  virtual Failure commitReplacement(FileReplacement& replacement) = 0;
  // Closes and removes the temporary file; the target is left untouched.
  virtual void abandonReplacement(FileReplacement& replacement) = 0;
};

// The file system the program uses. Until one is installed (main installs
// the system's), every call is refused with "Device unavailable", so that
// no test touches a disk by accident.
FileSystem& fileSystem();
void setFileSystem(FileSystem* files);

// The failure the program reports for a system error number, without
// regard to what was being done (callers refine ENOENT and the like).
FatalError fatalErrorOfSystemError(int errorNumber);
// The same for the creation of a file: no room for one more file (ENOSPC:
// no free directory entry or inode) is "Too many files", not "Disk full".
FatalError fatalErrorOfCreateError(int errorNumber);
