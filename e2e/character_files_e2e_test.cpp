// The real program saving, loading and showing characters: with keys on
// standard input and no terminal, and in a real terminal (tmux).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "e2e/tmux_terminal.h"
#include "testing/expected_screens.h"
#include "testing/run_process.h"
#include "testing/test_files.h"

namespace {

// Compares the bytes of the .PLR files that the program leaves with the expected ones, after
// driving it by keys alone. The scripted tests hand over all keys at once, let the run end, and
// then look at status, standard output and the directory, which also shows up any extra file. The
// terminal tests go screen by screen: they wait for a text before reading a snapshot with
// screen(), since the program draws in its own time.
TEST(CharacterFilesScripted, LoadingTheGoldenFileAndSavingItGivesTheSameBytes) {
  TemporaryDirectory directory;
  writeBytes(directory.path() + "/TAVIN.PLR", tavinFile());
  ProcessOptions options;
  options.workingDirectory = directory.path();
  // 7 2 load "tavin", 7 1 save, 8 quit and one key.
  ProcessRun run = runWithoutTerminal("72tavin\r718x", options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(readBytes(directory.path() + "/TAVIN.PLR"), tavinFile());
  // The comparison above has tavinFile() on both sides, so this size is what ties the test data to
  // a fixed length.
  EXPECT_EQ(tavinFile().size(), 104u);
  // The name was typed as "tavin", so a lone TAVIN.PLR shows that the save used the upper-case
  // name and made no second file.
  EXPECT_EQ(directoryEntries(directory.path()), std::set<std::string>{"TAVIN.PLR"});
}

TEST(CharacterFilesScripted, ACharacterBuiltByHandIsSavedByteForByteAndLoadsBack) {
  TemporaryDirectory directory;
  ProcessOptions options;
  options.workingDirectory = directory.path();
  // Menu digits act at once, while typed values end with \r: "118\r76\r" is choice 1, the value
  // 18, then 76 for the second number that a strength of 18 asks for.
  const std::string keys =
      "11"                                                  // ability scores, typed in
      "118\r76\r" "212\r" "39\r" "415\r" "516\r" "68\r" "7"  // strength 18/76 ... charisma 8
      "2" "15" "23" "3"                                     // HALF-ELF, RANGER
      "30\r"                                               // level 0: no hit dice
      "4" "16" "22" "3"                                     // LONGSWORD, CHAIN MAIL
      "5\"SIR LANCELOT, THE BRAVE\"\r\r"                   // the sheet asks for the name
      "71"                                                  // save
      "8x";
  // Both runs share these options and so one working directory, which is how the second run finds
  // the file that the first saved.
  ProcessRun run = runWithoutTerminal(keys, options);
  EXPECT_EQ(run.status, 0) << run.standardOutput;
  // The comma would shift every field on loading, so the name is quoted.
  const std::string expected =
      "\"SIR LANCELOT, THE BRAVE\"\r\n 18 \r\n 12 \r\n 9 \r\n 15 \r\n 16 \r\n 8 \r\n 0 \r\n"
      "CHAIN MAIL\r\nLONGSWORD\r\nHALF-ELF\r\nRANGER\r\n 5 \r\n 76 \r\n 0 \r\n";
  // The file name is the first eight characters of the name with the space counted: "SIR" is
  // three, the space the fourth, "LANC" the rest.
  const std::string file = directory.path() + "/SIR LANC.PLR";
  EXPECT_EQ(readBytes(file), expected);
  EXPECT_EQ(directoryEntries(directory.path()), std::set<std::string>{"SIR LANC.PLR"});

  // Loaded by the first eight characters and saved again: the same bytes.
  run = runWithoutTerminal("72SIR LANCELOT\r718x", options);
  EXPECT_EQ(run.status, 0) << run.standardOutput;
  EXPECT_EQ(readBytes(file), expected);
}

TEST(CharacterFilesScripted, SavingBeforeANameIsGivenIsABadFileName) {
  TemporaryDirectory directory;
  ProcessOptions options;
  options.workingDirectory = directory.path();
  // No quit keys follow, so the failed save itself has to end the run. Had it gone through, the
  // keys would run out and another report would appear.
  ProcessRun run = runWithoutTerminal("71", options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standardOutput, redirectedReport("Bad file name", "7000:0010"));
  EXPECT_TRUE(directoryEntries(directory.path()).empty());
}

TEST(CharacterFilesInTerminal, LoadingTavinAndShowingTheSheet) {
  TemporaryDirectory directory;
  writeBytes(directory.path() + "/TAVIN.PLR", tavinFile());
  TmuxOptions options;
  options.directory = directory.path();
  TmuxTerminal terminal(options);
  ASSERT_TRUE(terminal.waitForText("WHICH:"));
  terminal.sendText("7");
  ASSERT_TRUE(terminal.waitForText("3) RETURN TO MAIN MENU"));
  terminal.sendText("2");
  ASSERT_TRUE(terminal.waitForText("INPUT NAME OF PREVIOUS CHARACTER"));
  TerminalScreen question = terminal.screen();
  // The 22 spaces put the text at column 23, counted from 1, which is the cell whose colour and
  // blinking are checked next.
  EXPECT_EQ(question.rowText(12), std::string(22, ' ') + "INPUT NAME OF PREVIOUS CHARACTER");
  EXPECT_EQ(question.pcColorAt(12, 23), 3);  // cyan, blinking
  EXPECT_TRUE(question.blinksAt(12, 23));
  terminal.sendText("Tavin");
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitForText("MAIN MENU"));
  // With a name loaded, 5 goes straight to the sheet; without one it asks for the name first.
  terminal.sendText("5");
  ASSERT_TRUE(terminal.waitForText("PRESS RETURN TO CONTINUE"));

  TerminalScreen screen = terminal.screen();
  for (std::size_t i = 0; i < tavinSheetRows.size(); ++i) {
    EXPECT_EQ(screen.rowText(static_cast<int>(i) + 1), tavinSheetRows[i]) << "row " << i + 1;
  }
  EXPECT_EQ(screen.pcColorAt(1, 1), 15);
  EXPECT_FALSE(screen.blinksAt(1, 1));
  // The sheet waits with the cursor shown, unlike the main menu and the failure report, which hide
  // it.
  EXPECT_TRUE(screen.cursorVisible);
  EXPECT_EQ(screen.cursorRow, 16);
  EXPECT_EQ(screen.cursorColumn, 3);

  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitForText("WHICH:"));
  terminal.sendText("8");
  ASSERT_TRUE(terminal.waitForText("PRESS ANY KEY"));
  terminal.sendText("x");
  EXPECT_EQ(terminal.waitForExit(), 0);
  // This run never saves, so the file must still hold the bytes written at the start.
  EXPECT_EQ(readBytes(directory.path() + "/TAVIN.PLR"), tavinFile());
}

TEST(CharacterFilesInTerminal, AFailedLoadReportsBelowTheTypedLine) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitForText("WHICH:"));
  terminal.sendText("72");
  ASSERT_TRUE(terminal.waitForText("INPUT NAME OF PREVIOUS CHARACTER"));
  terminal.sendText("NOBODY");
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitForText(hitAnyKeyLine));
  TerminalScreen screen = terminal.screen();
  // The report does not clear the screen: the menu's first row is still there above the typed
  // line.
  EXPECT_EQ(screen.rowText(1), loadSaveRows[0]);
  EXPECT_EQ(screen.rowText(13), "? NOBODY");
  EXPECT_EQ(screen.rowText(14), "");
  EXPECT_EQ(screen.rowText(15), reportText("File not found", "7000:0040"));
  EXPECT_EQ(screen.rowText(16), "");
  EXPECT_EQ(screen.rowText(17), hitAnyKeyLine);
  EXPECT_FALSE(screen.cursorVisible);
  EXPECT_EQ(screen.cursorRow, 17);
  // Column 32 is just past the 31 characters of "Hit any key to return to system".
  EXPECT_EQ(screen.cursorColumn, 32);
  // Keys typed during the report's short delay are discarded: the key goes
  // once the report waits for it.
  ASSERT_TRUE(terminal.waitForKeyWait());
  terminal.sendText("x");
  EXPECT_EQ(terminal.waitForExit(), 1);
}

}  // namespace
