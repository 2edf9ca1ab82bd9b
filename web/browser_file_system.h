// The web edition's file system: one drive C, whose root folder is the
// page's store of files (the browser's storage, web/page/storage.js),
// reached through the page contract. The store holds files by name and no
// folders. A load reads the store's copy; a save collects its bytes and
// hands them to the store at its commit, which returns once the browser
// has stored them or refused, so a refused save ends with its report and
// leaves the file stored before as it was.
#pragma once

#include "platform/file_system.h"

FileSystem& browserFileSystem();
