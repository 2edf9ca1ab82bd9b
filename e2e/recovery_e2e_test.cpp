// A failure that ends the run in a real terminal keeps the character built
// since the last save or load in RECOVER.PLR, and says so on standard error
// once the terminal is restored; a scripted run writes nothing extra.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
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

// Another user who may write the directory (a shared sticky directory)
// plants an entry named RECOVER.PLR: whatever it is, the name is taken,
// nothing is written through it, and the character goes to RECOVER1.PLR.
TEST(RecoveryInTerminal, AnEntryAlreadyThereIsTakenAndNeverWrittenThrough) {
  struct PlantedCase {
    const char* what;
    std::function<void(const std::string&)> plant;  // in the directory
    std::string pointsAt;                            // where a link leads ("" for none), relative
  };
  const PlantedCase cases[] = {
      {"a link to a missing file", [](const std::string& d) { symlink("CHOSEN.PLR", (d + "/RECOVER.PLR").c_str()); },
       "CHOSEN.PLR"},
      {"a link into a missing directory",
       [](const std::string& d) { symlink("NODIR/CHOSEN.PLR", (d + "/RECOVER.PLR").c_str()); }, "NODIR/CHOSEN.PLR"},
      {"a link to an existing file", [](const std::string& d) { symlink("VICTIM", (d + "/RECOVER.PLR").c_str()); },
       ""},
      {"a directory", [](const std::string& d) { mkdir((d + "/RECOVER.PLR").c_str(), 0777); }, ""},
  };
  const passwd* nobody = getpwnam("nobody");
  for (const PlantedCase& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryDirectory place;
    chmod(place.path().c_str(), 01777);  // sticky and open to all, as the system's temporary directory
    writeBytes(place / "VICTIM", "KEEP");
    c.plant(place.path());
    if (nobody != nullptr && geteuid() == 0) lchown((place / "RECOVER.PLR").c_str(), nobody->pw_uid, nobody->pw_gid);
    TmuxOptions options;
    options.directory = place.path();
    options.standardError = place / "stderr.txt";
    options.environment = {"CUPS_SERVER=" + (place / "no-spooler.sock")};
    TmuxTerminal terminal(options);
    ASSERT_TRUE(terminal.waitForText("WHICH:"));
    terminal.sendText("2153");
    ASSERT_TRUE(terminal.waitForText("8) QUIT"));
    terminal.sendText("6");
    ASSERT_TRUE(terminal.waitForText("Hit any key to return to system"));
    ASSERT_TRUE(terminal.waitForKeyWait());
    terminal.sendText("x");
    EXPECT_EQ(terminal.waitForExit(), 1);
    EXPECT_EQ(readBytes(place / "RECOVER1.PLR"), characterFileBytes(halfElf()));
    EXPECT_EQ(readBytes(place / "stderr.txt"), keptLine("RECOVER1"));
    struct stat planted {};
    EXPECT_EQ(lstat((place / "RECOVER.PLR").c_str(), &planted), 0);
    if (!c.pointsAt.empty()) {
      EXPECT_TRUE(S_ISLNK(planted.st_mode));
      EXPECT_NE(access((place / c.pointsAt).c_str(), F_OK), 0) << "nothing is created where the link points";
    }
    EXPECT_EQ(readBytes(place / "VICTIM"), "KEEP");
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
