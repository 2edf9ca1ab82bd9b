// The failures the program reports for the system's error numbers (errno),
// Linux's own codes included. The in-memory file system of the tests uses
// the same table, so that a fault injected there reads as the real one.
#pragma once

#include "platform/failure.h"

// The failure the program reports for a system error number, without
// regard to what was being done (callers refine ENOENT and the like).
FatalError fatalErrorOfSystemError(int errorNumber);
// The same for the creation of a file: no room for one more file (ENOSPC:
// no free directory entry or inode) is "Too many files", not "Disk full".
FatalError fatalErrorOfCreateError(int errorNumber);
