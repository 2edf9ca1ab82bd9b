// The file system of the operating system.
#pragma once

#include "platform/file_system.h"

// The file system. It registers an emergency step that removes the file of
// a save still in progress (a temporary file, or a new file not complete),
// so that a signal ending the run leaves nothing half written behind.
FileSystem& posixFileSystem();
