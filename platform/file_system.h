// The file calls the saves and loads need, behind one interface: the real
// one over the operating system (posix/) and an in-memory one for tests
// (testing/). The machine has one drive, C, whose root is / and whose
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

// A file being written, from its begin to its commit or abandon. The
// number is the file system's own (an index into its table of saves, for
// instance); the caller only holds it and passes it back. How the file is
// written (through a temporary file renamed over the old one, in place, or
// as a new file) and what that needs are the implementation's.
struct FileReplacement {
  int handle = -1;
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

  // Begins the replacement of a file, or its creation when it is missing.
  // An existing file that may not be written, or a directory of that name,
  // fails before anything is written. Until the commit the old file stays
  // as it was; a new file gets the system's usual permissions, an existing
  // one keeps its own.
  virtual Failure beginReplacement(const std::string& path, FileReplacement& replacement) = 0;
  // Begins a file that must not exist yet, for a file the program writes of
  // its own accord (the recovery file): any entry of that name (a file, a
  // directory, a symbolic link, even one that leads nowhere) makes it fail,
  // and no link is ever followed, so nobody else decides where it goes.
  virtual Failure beginNewFile(const std::string& path, FileReplacement& replacement) = 0;
  virtual Failure writeToReplacement(FileReplacement& replacement, const unsigned char* bytes, std::size_t size) = 0;
  // Puts the file in place and on the disk; the handle is then free. After
  // a failure the caller abandons the handle (safe whether or not it is
  // still held).
  virtual Failure commitReplacement(FileReplacement& replacement) = 0;
  // Gives up the save: the old file stays as it was (or is given its old
  // bytes back), a new file goes; the handle is then free.
  virtual void abandonReplacement(FileReplacement& replacement) = 0;
  // A save still unfinished when a signal ends the run is removed by an
  // emergency step the implementation registers (platform/emergency_steps.h).
};

// The file system the program uses. Until one is installed (main installs
// the system's), every call is refused with "Device unavailable", so that
// no test touches a disk by accident.
FileSystem& fileSystem();
void setFileSystem(FileSystem* files);
