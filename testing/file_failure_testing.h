// Screen tests of saves and loads on the in-memory file system, with the
// checks that every failed save and every failed load makes.
#pragma once

#include <optional>
#include <string>

#include "testing/memory_file_system.h"
#include "testing/screen_testing.h"

// The old TAVIN.PLR that a failed save must leave as it was.
inline const std::string oldTavinBytes = "OLD FILE OF TAVIN, NOT TO BE LOST\r\n";

class FileFailureTest : public ScreenTest {
 protected:
  // Installs `files`, with the report going to standard output as bytes.
  void SetUp() override;

  std::string tavinPath() const { return files.pathOf("TAVIN.PLR"); }

  // Saves TAVIN, long enough for two writes of 512 bytes, over the old
  // file with `fault`: the run ends with the report of `message` at
  // `address`, and the old file is as it was, with no temporary file, no
  // handle and no character file left open.
  void expectSaveFailsKeepingTheOldFile(const FileFault& fault, const char* message, const char* address);

  // Loads the name `typed` from a TAVIN.PLR of `bytes` with `fault`: the
  // run ends with the report, the file is as it was and no handle is open.
  void expectLoadFails(const char* typed, const std::string& bytes, const std::optional<FileFault>& fault,
                       const char* message, const char* address);

  MemoryFileSystem files;
};
