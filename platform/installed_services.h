// The services installed for the run, behind platform(), printSpooler()
// and fileSystem(). Set by resetRun (main_menu/run_state.cpp) and changed
// one at a time by setPlatform, setPrintSpooler and setFileSystem.
#pragma once

class FileSystem;
class Platform;
class PrintSpooler;

struct InstalledServices {
  Platform* platform = nullptr;
  PrintSpooler* printSpooler = nullptr;  // none: printing fails with "Device unavailable"
  FileSystem* fileSystem = nullptr;      // none: every file operation fails the same way
};

extern InstalledServices installedServices;
