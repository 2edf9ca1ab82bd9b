// The file system of the operating system.
#pragma once

#include "platform/file_system.h"

// The file system. It registers an emergency step that removes the file of
// a save still in progress (a temporary file, or a new file not complete),
// so that a signal ending the run leaves nothing half written behind.
FileSystem& posixFileSystem();

// The failure the program reports for a system error number, without
// regard to what was being done (callers refine ENOENT and the like).
FatalError fatalErrorOfSystemError(int errorNumber);
// The same for the creation of a file: no room for one more file (ENOSPC:
// no free directory entry or inode) is "Too many files", not "Disk full".
FatalError fatalErrorOfCreateError(int errorNumber);
