// The drive and directory layer and the file calls: the only code that asks
// the operating system about files. The machine has one drive, C, whose
// root is / and whose current directory is the process's working directory.
// Every refusal of the system comes back as the FatalError the program
// reports for it; the caller adds the place and ends the run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "shell/fatal_error.h"

// Nothing when the call succeeded.
using FileFailure = std::optional<FatalError>;

// The drive that names without a drive letter use.
constexpr char currentDrive = 'C';

// The current directory of a drive (an upper-case letter) as an absolute
// system path; nothing when there is no such drive or it cannot be read.
std::optional<std::string> currentDirectoryOfDrive(char drive);

// The failure the program reports for a system error number, without
// regard to what was being done (callers refine ENOENT and the like).
FatalError fatalErrorOfSystemError(int errorNumber);

// ---- Reading ---------------------------------------------------------------

struct FileForReading {
  int handle = -1;
};

// Opens an existing regular file for reading only. A missing file in an
// existing directory is "File not found"; a missing directory is "Path not
// found"; a directory (or any other thing that is not a plain file) of that
// name is "Path/File access error".
FileFailure openForReading(const std::string& path, FileForReading& file);
// Up to `size` bytes; 0 at the end of the file.
FileFailure readFromFile(FileForReading& file, unsigned char* buffer, std::size_t size, std::size_t& count);
void closeForReading(FileForReading& file);

// ---- Replacing (the safe save) ---------------------------------------------

// A file being saved: the new contents go to a temporary file in the same
// directory as the target, which replaces the target only once it is
// complete and on the disk. Until then the old file stays as it was.
struct FileReplacement {
  std::string targetPath;     // the file that is replaced (symbolic links followed)
  std::string temporaryPath;  // empty when there is no temporary file
  int handle = -1;
};

// Checks that the target may be written (an existing file that may not be
// written, or a directory of that name, fails before anything is written)
// and creates the temporary file: mode 0666 less the umask for a new file,
// the old file's mode for an existing one.
FileFailure beginReplacement(const std::string& path, FileReplacement& replacement);
FileFailure writeToReplacement(FileReplacement& replacement, const unsigned char* bytes, std::size_t size);
// Flushes the temporary file to the disk, renames it over the target and
// flushes the directory.
FileFailure commitReplacement(FileReplacement& replacement);
// Closes and removes the temporary file; the target is left untouched.
void abandonReplacement(FileReplacement& replacement);
