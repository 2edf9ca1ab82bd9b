// A failure that ends the run in a real terminal keeps the character built
// since the last save or load in RECOVER.PLR, and says so on standard error
// once the terminal is restored; a scripted run writes nothing extra.
#include <gtest/gtest.h>

#include <string>

#include "e2e/tmux_terminal.h"
#include "files/character_file_format.h"
#include "testing/run_process.h"
#include "testing/test_files.h"

namespace {

CharacterRecord halfElf() {
  CharacterRecord character;
  character.race = "HALF-ELF";
  return character;
}

std::string keptLine(const std::string& name) {
  return "quartok: the unsaved character was kept in " + name + ".PLR; load it with 7, 2, " + name + "\n";
}

struct RecoveryCase {
  const char* what;
  std::string keysAfterRace;  // after 2 1 5 3 has chosen HALF-ELF
  std::string report;         // the report line on the screen
  std::string recoveryFile;   // the file expected
  int status;
  bool recoverExists = false;  // RECOVER.PLR is there before the run
};

TEST(RecoveryInTerminal, AFailureKeepsTheUnsavedCharacter) {
  const RecoveryCase cases[] = {
      {"a print failure", "6", "Device unavailable in module QUARTOK  at address 6000:0010", "RECOVER", 1},
      {"a missing file", "72NOBODY\r", "File not found in module QUARTOK  at address 7000:0040", "RECOVER", 1},
      {"a load that fails part-way", "72HALF\r", "Input past end of file in module QUARTOK  at address 7000:0090",
       "RECOVER", 1},
      {"a break in a line entry", "312", "", "RECOVER", 130},
      {"RECOVER.PLR exists", "6", "Device unavailable in module QUARTOK  at address 6000:0010", "RECOVER1", 1, true},
  };
  for (const RecoveryCase& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryDirectory place;
    writeBytes(place / "HALF.PLR", "HALF A MAN\r\n 3 \r\n");
    if (c.recoverExists) writeBytes(place / "RECOVER.PLR", "OLD");
    TmuxOptions options;
    options.directory = place.path();
    options.standardError = place / "stderr.txt";
    options.environment = {"CUPS_SERVER=" + (place / "no-spooler.sock")};
    TmuxTerminal terminal(options);
    ASSERT_TRUE(terminal.waitForText("WHICH:"));
    terminal.sendText("2153");
    ASSERT_TRUE(terminal.waitForText("8) QUIT"));
    terminal.sendText(c.keysAfterRace);
    if (c.status == 130) {
      ASSERT_TRUE(terminal.waitForText("? 12"));
      terminal.sendKey("C-c");
    }
    ASSERT_TRUE(terminal.waitForText("Hit any key to return to system"));
    if (!c.report.empty()) {
      EXPECT_TRUE(terminal.waitForText(c.report));
    }
    // Keys typed during the report's short moment are discarded: the key
    // goes once the report waits for it.
    ASSERT_TRUE(terminal.waitForKeyWait());
    terminal.sendText("x");
    EXPECT_EQ(terminal.waitForExit(), c.status);
    EXPECT_EQ(readBytes(place / (c.recoveryFile + ".PLR")), characterFileBytes(halfElf()));
    EXPECT_EQ(readBytes(place / "stderr.txt"), keptLine(c.recoveryFile));
    if (c.recoverExists) {
      EXPECT_EQ(readBytes(place / "RECOVER.PLR"), "OLD");
    }
  }
}

TEST(RecoveryInTerminal, NothingChangedWritesNothing) {
  TemporaryDirectory place;
  TmuxOptions options;
  options.directory = place.path();
  options.standardError = place / "stderr.txt";
  TmuxTerminal terminal(options);
  ASSERT_TRUE(terminal.waitForText("WHICH:"));
  terminal.sendText("72NOBODY\r");
  ASSERT_TRUE(terminal.waitForText("Hit any key to return to system"));
  ASSERT_TRUE(terminal.waitForKeyWait());
  terminal.sendText("x");
  EXPECT_EQ(terminal.waitForExit(), 1);
  EXPECT_EQ(directoryEntries(place.path()), std::set<std::string>{"stderr.txt"});
  EXPECT_EQ(readBytes(place / "stderr.txt"), "");
}

TEST(RecoveryScripted, AScriptedRunWritesNothingExtra) {
  TemporaryDirectory place;
  ProcessOptions options;
  options.workingDirectory = place.path();
  ProcessRun run = runWithoutTerminal("215372NOBODY\r", options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standardOutput, "\r\nFile not found in module QUARTOK  at address 7000:0040\r\n");
  EXPECT_EQ(run.standardError, "");
  EXPECT_TRUE(directoryEntries(place.path()).empty());
}

}  // namespace
