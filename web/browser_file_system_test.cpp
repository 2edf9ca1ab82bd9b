// The web edition's file system through the game, over a page whose store
// is a map here (the page's calls of page_contract.h, defined below in
// place of page_contract.cpp): saves, loads, the recovery file, and every
// refusal of the browser's storage ending as a refused write on a disk ends.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "files/load_save_menu.h"
#include "files/recovery.h"
#include "shell/character_record.h"
#include "testing/expected_screens.h"
#include "testing/screen_testing.h"
#include "testing/tavin_character.h"
#include "testing/test_files.h"
#include "web/browser_file_system.h"
#include "web/page_contract.h"

namespace {

// The page's store: files by name, the refusal its writes get, and the one
// its reads get (the storage could not be read).
struct FakeStore {
  std::map<std::string, std::string> files;
  std::string refusal;
  std::string readRefusal;
  int writes = 0;
};
FakeStore store;

const std::string oldTavin = "OLD FILE OF TAVIN, NOT TO BE LOST\r\n";

class BrowserFileSystemTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    store = {};
    setFileSystem(&browserFileSystem());
    headless.outputConsole = false;
  }
};

TEST_F(BrowserFileSystemTest, ASaveStoresTheFileByNameAndALoadReadsItBack) {
  record = tavinCharacter();
  EXPECT_EQ(reportOf(saveCharacter), "");
  EXPECT_EQ(store.files, (std::map<std::string, std::string>{{"TAVIN.PLR", tavinFile()}}));
  EXPECT_EQ(store.writes, 1);

  // The root is the store's one folder, by any name of it.
  for (const char* typed : {"tavin\r", "/TAVIN\r", "C:TAVIN\r", "C:/TAVIN\r"}) {
    SCOPED_TRACE(typed);
    record = {};
    headless.type(typed);
    EXPECT_EQ(reportOf(loadCharacter), "");
    EXPECT_EQ(record, tavinCharacter());
  }
}

TEST_F(BrowserFileSystemTest, NamesOutsideTheStoresFolderEndTheRunWithTheirMessage) {
  struct NameCase {
    const char* name;
    const char* saveMessage;
    const char* saveAddress;
    const char* loadMessage;
    const char* loadAddress;
  };
  const NameCase cases[] = {
      {"AC/DC", "Path not found", "7000:0030", "Path not found", "7000:0040"},
      {"../TAVIN", "Bad file name", "7000:0010", "Bad file name", "7000:0020"},
      {"B:TAVIN", "Device unavailable", "7000:0010", "Device unavailable", "7000:0020"},
      {"NOBODY", nullptr, nullptr, "File not found", "7000:0040"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    store = {};
    store.files["TAVIN.PLR"] = oldTavin;
    if (c.saveMessage) {
      record = tavinCharacter();
      record.name = c.name;
      headless.standardOutput.clear();
      EXPECT_EQ(reportOf(saveCharacter), reportText(c.saveMessage, c.saveAddress));
    }
    headless.standardOutput.clear();
    headless.type(std::string(c.name) + "\r");
    EXPECT_EQ(reportOf(loadCharacter), reportText(c.loadMessage, c.loadAddress));
    EXPECT_EQ(store.files, (std::map<std::string, std::string>{{"TAVIN.PLR", oldTavin}}));
    reset();
    setFileSystem(&browserFileSystem());
    headless.outputConsole = false;
  }
}

// Each refusal of the browser's storage ends the save with the report the
// same situation gets on a disk, at the close, and the store keeps the old
// file.
TEST_F(BrowserFileSystemTest, ASaveTheBrowserRefusesEndsWithItsReportAndKeepsTheOldFile) {
  struct RefusalCase {
    const char* refusal;
    const char* message;
  };
  const RefusalCase cases[] = {
      {"QuotaExceededError", "Disk full"},
      {"InvalidStateError", "Disk not ready"},
      {"SecurityError", "Device unavailable"},
      {"NotSupportedError", "Device unavailable"},
      {"NotAllowedError", "Device unavailable"},
      {"AbortError", "Device fault"},
      {"UnknownError", "Device fault"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.refusal);
    store = {};
    store.files["TAVIN.PLR"] = oldTavin;
    store.refusal = c.refusal;
    record = tavinCharacter();
    headless.standardOutput.clear();
    EXPECT_EQ(reportOf(saveCharacter), reportText(c.message, "7000:0060"));
    EXPECT_EQ(store.files, (std::map<std::string, std::string>{{"TAVIN.PLR", oldTavin}}));
  }
}

// A storage that could not be read: a load ends with the report of the
// refusal, never "File not found", and the recovery file is not written
// where a file may be.
TEST_F(BrowserFileSystemTest, AStorageThatCouldNotBeReadEndsALoadWithItsReport) {
  const struct {
    const char* refusal;
    const char* message;
  } cases[] = {
      {"SecurityError", "Device unavailable"},
      {"InvalidStateError", "Disk not ready"},
      {"UnknownError", "Device I/O error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    store = {};
    store.readRefusal = c.refusal;
    headless.standardOutput.clear();
    headless.type("TAVIN\r");
    EXPECT_EQ(reportOf(loadCharacter), reportText(c.message, "7000:0040"));
  }
  headless.outputConsole = true;
  record = tavinCharacter();
  keepUnsavedCharacter();
  EXPECT_EQ(store.writes, 0);
  EXPECT_EQ(headless.messageAtExit, "");
}

TEST_F(BrowserFileSystemTest, TheRecoveryFileTakesTheFirstFreeNameAndAsksWhetherAnythingIsUnsaved) {
  headless.outputConsole = true;
  EXPECT_FALSE(characterHasUnsavedChanges());
  record = tavinCharacter();
  EXPECT_TRUE(characterHasUnsavedChanges());
  EXPECT_EQ(unsavedCharacterFileBytes(), tavinFile());
  store.files["RECOVER.PLR"] = oldTavin;
  keepUnsavedCharacter();
  EXPECT_EQ(store.files.at("RECOVER.PLR"), oldTavin);
  EXPECT_EQ(store.files.at("RECOVER1.PLR"), tavinFile());
  EXPECT_EQ(headless.messageAtExit, "the unsaved character was kept in RECOVER1.PLR; load it with 7, 2, RECOVER1");
}

}  // namespace

// The page's calls of the file system, answered by the store above.
StoredFile pageStoredFile(const std::string& name) {
  if (!store.readRefusal.empty()) return {std::nullopt, store.readRefusal};
  auto found = store.files.find(name);
  if (found == store.files.end()) return {};
  return {found->second, {}};
}

std::string pageStoreFile(const std::string& name, const std::string& bytes) {
  ++store.writes;
  if (!store.refusal.empty()) return store.refusal;
  store.files[name] = bytes;
  return {};
}
