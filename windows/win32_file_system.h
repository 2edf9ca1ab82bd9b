// The file system of Windows, through the Win32 file calls.
#pragma once

#include <string>

#include "platform/file_system.h"

FileSystem& win32FileSystem();

// Removes the temporary file of a save in progress, if any; the old file
// stays as it was. For the console's close event.
void removeUnfinishedWindowsSave();

// The Windows path of a path the file system was given (as the file
// names' rules resolved it), for a call of Windows that takes a file name.
std::wstring windowsPathOf(const std::string& seamPath);
