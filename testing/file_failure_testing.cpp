/*
 * Drives one save or one load of TAVIN.PLR against the in-memory file system, then checks the
 * report and what is left on the disk. Each helper first sets the file, the fault and the captured
 * output afresh, so a test can call it many times in a row. The load helper leaves the file closed
 * but does not look at temporary files.
 */
#include "testing/file_failure_testing.h"

#include "files/load_save_menu.h"
#include "files/open_character_file.h"
#include "shell/character_record.h"
#include "testing/expected_screens.h"
#include "testing/tavin_character.h"

void FileFailureTest::SetUp() {
  ScreenTest::SetUp();
  setFileSystem(&files);
  headless.outputConsole = false;
}

void FileFailureTest::expectSaveFailsKeepingTheOldFile(const FileFault& fault, const char* message,
                                                       const char* address) {
  files.files[tavinPath()] = oldTavinBytes;
  files.fault = fault;
  // Faults count writes from here: without the reset, nthWrite 2 would miss the second write of a
  // later save.
  files.writes = 0;
  headless.standardOutput.clear();
  record = tavinCharacter();
  record.weaponName = std::string(600, 'X');
  record.name = "TAVIN";
  EXPECT_EQ(reportOf(saveCharacter), reportText(message, address));
  EXPECT_EQ(files.files.at(tavinPath()), oldTavinBytes);
  EXPECT_TRUE(files.temporaryFiles.empty());
  EXPECT_EQ(files.openFiles, 0);
  EXPECT_FALSE(openFile.isOpen());
}

void FileFailureTest::expectLoadFails(const char* typed, const std::string& bytes,
                                      const std::optional<FileFault>& fault, const char* message,
                                      const char* address) {
  files.files[tavinPath()] = bytes;
  files.fault = fault;
  headless.standardOutput.clear();
  headless.type(typed);
  EXPECT_EQ(reportOf(loadCharacter), reportText(message, address));
  EXPECT_EQ(files.files.at(tavinPath()), bytes);
  EXPECT_EQ(files.openFiles, 0);
}
