// The file system of the operating system.
#pragma once

#include "platform/file_system.h"

FileSystem& posixFileSystem();

// Removes the temporary file of a save that is in progress, if any; the
// old file stays as it was. Safe in a signal handler.
void removeUnfinishedSave();
