// The file system of the operating system.
#pragma once

#include "platform/file_system.h"

FileSystem& posixFileSystem();
