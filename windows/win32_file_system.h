// The file system of Windows, through the Win32 file calls.
#pragma once

#include "platform/file_system.h"

FileSystem& win32FileSystem();

// Removes the temporary file of a save in progress, if any; the old file
// stays as it was. For the console's close event.
void removeUnfinishedWindowsSave();
