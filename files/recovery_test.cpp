/*
 * Ends runs in different ways with keepUnsavedCharacter installed as the failure step, then looks
 * at the files in memory and the message left at exit. What is written depends on the global
 * record compared with the global recovery state, so the tests set both with care. A recovery file
 * is expected only when the record differs from the one last kept, both input and output are the
 * console, and a free name can be written.
 */
#include "files/recovery.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "files/character_file.h"
#include "files/character_file_format.h"
#include "files/load_save_menu.h"
#include "shell/call_sites.h"
#include "shell/fatal_error.h"
#include "shell/program_end.h"
#include "testing/memory_file_system.h"
#include "testing/screen_testing.h"
#include "testing/tavin_character.h"
#include "testing/test_files.h"

namespace {

class RecoveryTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // An empty kept record makes any built character count as unsaved. The state is global and
    // would otherwise carry over from an earlier test.
    recovery = {};
    setFileSystem(&files);
    setFailureStep(keepUnsavedCharacter);
    headless.endOfInputIsReported = true;  // the last key wait finds no key and ends
  }
  void TearDown() override {
    // The step is global too; left installed, it would also run for failures in tests of other
    // fixtures.
    setFailureStep(nullptr);
    ScreenTest::TearDown();
  }

  // The bytes a save of `character` writes.
  std::string savedBytes(const CharacterRecord& character) {
    // The file system in use still points at this local after the return, so the caller must call
    // setFileSystem again before anything touches a file. The record is left set to the character.
    MemoryFileSystem scratch;
    setFileSystem(&scratch);
    record = character;
    RunResult result = run(saveCharacter);
    EXPECT_TRUE(result.returned);
    // The save has marked the character as kept, and keepUnsavedCharacter would then find nothing
    // unsaved.
    recovery = {};  // as if that save never happened
    // The save is the only writer here, so the first file is the one wanted.
    return scratch.files.begin()->second;
  }

  // The call site has nothing to do with character files: the step must run for a failure anywhere
  // in the program.
  RunResult failWith(FatalError error) {
    return run([error] { reportFatalError(error, callSites::printerOpen); });
  }

  CharacterRecord builtCharacter() {
    CharacterRecord character = tavinCharacter();
    character.name = "SIR ROBIN";
    return character;
  }

  MemoryFileSystem files;
};

const char* const keptMessage = "the unsaved character was kept in RECOVER.PLR; load it with 7, 2, RECOVER";

TEST_F(RecoveryTest, AFailureAtTheConsoleKeepsTheCharacterInRecoverPlr) {
  const CharacterRecord built = builtCharacter();
  const std::string expected = savedBytes(built);
  setFileSystem(&files);
  record = built;
  // Answers the wait for a key that follows the report.
  headless.type("x");
  RunResult result = failWith(FatalError::deviceUnavailable);
  EXPECT_EQ(result.exitStatus, 1);
  // The recovery file is byte for byte what a normal save writes, so the load command can read it.
  EXPECT_EQ(files.files.at(files.pathOf("RECOVER.PLR")), expected);
  EXPECT_EQ(headless.messageAtExit, keptMessage);
  // The report itself is as it always was.
  EXPECT_EQ(rowTrimmed(headless.lastFrame, 2), "Device unavailable in module QUARTOK  at address 6000:0010");
  EXPECT_EQ(rowTrimmed(headless.lastFrame, 4), "Hit any key to return to system");
}

TEST_F(RecoveryTest, TheFirstFreeNameIsTakenAndNoneFreeWritesNothing) {
  // With one name taken the next is RECOVER1, with nine it is RECOVER9, and with ten none is left.
  // The recovery state needs no reset between rounds, because writing a recovery file does not
  // mark the character as kept.
  for (int taken = 1; taken <= 10; ++taken) {
    SCOPED_TRACE(taken);
    files = {};
    for (int n = 0; n < taken; ++n) {
      files.files[files.pathOf(n == 0 ? "RECOVER.PLR" : "RECOVER" + std::to_string(n) + ".PLR")] = "OLD";
    }
    headless.messageAtExit.clear();
    record = builtCharacter();
    failWith(FatalError::outOfPaper);
    if (taken == 10) {
      EXPECT_EQ(files.files.size(), 10u);
      EXPECT_EQ(headless.messageAtExit, "");
    } else {
      std::string name = "RECOVER" + std::to_string(taken);
      // Nine letters of the name and the CR LF make the eleven characters compared.
      EXPECT_EQ(files.files.at(files.pathOf(name + ".PLR")).substr(0, 11), "SIR ROBIN\r\n");
      std::string message = "the unsaved character was kept in ";
      message.append(name).append(".PLR; load it with 7, 2, ").append(name);
      EXPECT_EQ(headless.messageAtExit, message);
    }
    for (int n = 0; n < taken; ++n) {
      EXPECT_EQ(files.files.at(files.pathOf(n == 0 ? "RECOVER.PLR" : "RECOVER" + std::to_string(n) + ".PLR")), "OLD");
    }
  }
}

// Nothing is written when nobody is at the console, when nothing changed
// since the start or the last save or load, or when the write fails.
TEST_F(RecoveryTest, NothingIsWrittenWhenNothingWouldBeLostOrNoOneSeesIt) {
  // Each row spoils just one of the conditions for a recovery file, so a row that fails points at
  // the condition that was not respected.
  struct QuietCase {
    const char* what;
    bool inputConsole;
    bool outputConsole;
    bool changed;
    std::optional<FileFault> fault;
  };
  const QuietCase cases[] = {
      {"keys from a file", false, true, true, {}},
      {"screen to a file", true, false, true, {}},
      {"nothing changed", true, true, false, {}},
      {"the write fails", true, true, true, FileFault{FileStep::write, ENOSPC}},
      {"the directory is full", true, true, true, FileFault{FileStep::open, ENOSPC}},
  };
  for (const QuietCase& c : cases) {
    SCOPED_TRACE(c.what);
    files = {};
    files.fault = c.fault;
    headless.messageAtExit.clear();
    headless.inputConsole = c.inputConsole;
    headless.outputConsole = c.outputConsole;
    // The empty record equals the kept one from SetUp, so nothing counts as unsaved.
    record = c.changed ? builtCharacter() : CharacterRecord{};
    RunResult result = failWith(FatalError::deviceFault);
    // Trouble in the recovery step must not change how the run ends: status 1 stays, and no
    // message promises a file that is not there.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(files.files.empty());
    EXPECT_TRUE(files.temporaryFiles.empty());
    EXPECT_EQ(headless.messageAtExit, "");
  }
}

TEST_F(RecoveryTest, ASavedOrLoadedCharacterIsNotKeptAgain) {
  record = builtCharacter();
  // A completed save copies the record into the kept one, so the failure after it finds no
  // difference.
  ASSERT_TRUE(run(saveCharacter).returned);
  headless.type("x");
  failWith(FatalError::outOfPaper);
  EXPECT_EQ(files.files.count(files.pathOf("RECOVER.PLR")), 0u);

  record.level = 4;  // a change after the save is kept
  headless.type("x");
  failWith(FatalError::outOfPaper);
  ASSERT_EQ(files.files.count(files.pathOf("RECOVER.PLR")), 1u);
  EXPECT_EQ(headless.messageAtExit, keptMessage);
}

// A load that fails part-way has changed some fields already: the record
// from before the load is kept, never a mixture.
TEST_F(RecoveryTest, ALoadFailingPartWayKeepsTheRecordFromBeforeIt) {
  const CharacterRecord built = builtCharacter();
  const std::string expected = savedBytes(built);
  setFileSystem(&files);
  // Two fields only: the name and one number are read, then the next read meets the end of the
  // file.
  files.files[files.pathOf("HALF.PLR")] = "HALF A MAN\r\n 3 \r\n";
  // loadCharacter copies this record aside after the file is opened and before the first field is
  // read.
  record = built;
  headless.type("HALF\r");
  RunResult result = run(loadCharacter);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(record.name, "HALF A MAN");  // the load got that far
  EXPECT_EQ(files.files.at(files.pathOf("RECOVER.PLR")), expected);
}

TEST_F(RecoveryTest, ABreakKeepsTheCharacterToo) {
  record = builtCharacter();
  headless.type("x");
  RunResult result = run(reportBreak);
  // A break has its own status, unlike the 1 of a fatal error, but goes through the same failure
  // step.
  EXPECT_EQ(result.exitStatus, 130);
  EXPECT_EQ(files.files.count(files.pathOf("RECOVER.PLR")), 1u);
  EXPECT_EQ(headless.messageAtExit, keptMessage);
}

}  // namespace
