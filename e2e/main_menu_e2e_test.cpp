// The real program in a real terminal (tmux) and with scripted standard
// input: the main menu, the quit screen, and the terminal handed back.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/tmux_terminal.h"
#include "testing/expected_screens.h"
#include "testing/run_process.h"

namespace {

// Drives the main menu and the quit screen, in a terminal and with scripted keys, and checks how
// the program ends and what state it leaves the terminal in. The terminal tests poll with
// showsMainMenu until the menu has been drawn, and only then send keys or compare a snapshot in
// detail with the expect helpers. Scripted runs pass a fixed string of keys and check status and
// output instead. The report defined here is what the program writes when those keys run out
// before it has quit.
const std::string inputPastEndReport = redirectedReport("Input past end of file", "1000:0010");

// Compares only the text of the menu's own rows. It records no failure, because waitUntil calls it
// repeatedly on screens that may be half drawn, where a mismatch just means looking again.
bool showsMainMenu(const TerminalScreen& screen) {
  for (std::size_t i = 0; i < mainMenuRows.size(); ++i) {
    if (screen.rowText(static_cast<int>(i) + 1) != mainMenuRows[i]) return false;
  }
  return true;
}

// Adds what showsMainMenu leaves out: colour, blinking, the blank rows below and the hidden
// cursor. Each mismatch counts as a failure at once, so wait for the menu before calling it.
void expectMainMenu(const TerminalScreen& screen) {
  for (std::size_t i = 0; i < mainMenuRows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    EXPECT_EQ(screen.rowText(row), mainMenuRows[i]) << "row " << row;
    for (int column = 1; column <= static_cast<int>(mainMenuRows[i].size()); ++column) {
      // A space shows no text colour, so its attributes are not compared.
      if (mainMenuRows[i][static_cast<std::size_t>(column - 1)] == ' ') continue;
      EXPECT_EQ(screen.pcColorAt(row, column), 15) << "bright white at " << row << "," << column;
      EXPECT_FALSE(screen.blinksAt(row, column)) << row << "," << column;
    }
  }
  // The menu takes rows 1 to 12. The loop ends at screen.rows, not at a fixed 25, so it suits
  // other heights.
  for (int row = 13; row <= screen.rows; ++row) EXPECT_EQ(screen.rowText(row), "") << "row " << row;
  EXPECT_FALSE(screen.cursorVisible);
}

// Looks only at the cells that the text covers: 13 characters from column 34 end at column 46. The
// text must be ASCII, since each char is cast straight to a code point. Spaces are compared as
// characters but not for colour or blinking.
void expectBlinkingText(const TerminalScreen& screen, int row, int column, const std::string& text, int pcColor) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int at = column + static_cast<int>(i);
    EXPECT_EQ(screen.at(row, at).character, static_cast<char32_t>(text[i])) << row << "," << at;
    if (text[i] == ' ') continue;
    EXPECT_EQ(screen.pcColorAt(row, at), pcColor) << row << "," << at;
    EXPECT_TRUE(screen.blinksAt(row, at)) << row << "," << at;
  }
}

TEST(MainMenuInTerminal, ShowsTheMenuInBrightWhite) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(showsMainMenu)) << terminal.screen().text();
  expectMainMenu(terminal.screen());
}

// Types `strayText`, sends `strayKeys` (tmux key names), then 8, and waits
// for the quit screen. Keys are read in order, so once the quit screen
// shows, every stray key has been read; each screen seen until then must
// be the one before them. Whether any was not.
bool strayKeysChangedTheScreen(TmuxTerminal& terminal, const std::string& strayText,
                               const std::vector<std::string>& strayKeys) {
  // Taken before any key is sent, so it is the screen that all later ones are held against.
  const TerminalScreen before = terminal.screen();
  terminal.sendText(strayText);
  for (const std::string& key : strayKeys) terminal.sendKey(key);
  terminal.sendText("8");
  bool changed = false;
  EXPECT_TRUE(terminal.waitUntil([&](const TerminalScreen& screen) {
    // This comes before the comparison, so that the quit screen does not itself count as a change.
    if (screen.text().find("PROGRAM TERMINATED") != std::string::npos) return true;
    // Once set, the flag stays set, so a change that is gone again by the next look still counts.
    changed = changed || screen.text() != before.text() || screen.cursorVisible != before.cursorVisible;
    return false;
  })) << terminal.screen().text();
  // The program is left on the quit screen, and the caller can go on from there.
  return changed;
}

TEST(MainMenuInTerminal, KeysThatChooseNothingChangeNothing) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(showsMainMenu));
  expectMainMenu(terminal.screen());
  // Ctrl+C is among these keys because at the menu it chooses nothing, whereas in a line entry it
  // breaks off the run.
  EXPECT_FALSE(strayKeysChangedTheScreen(terminal, "9a Z&-",
                                         {"F1", "Escape", "Enter", "Up", "PageDown", "BSpace", "C-c", "M-a", "F12"}));
}

TEST(MainMenuInTerminal, QuitScreenThenOneKeyEndsWithABlankScreen) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(showsMainMenu));
  terminal.sendText("8");
  ASSERT_TRUE(terminal.waitForText("PRESS ANY KEY"));
  TerminalScreen quit = terminal.screen();
  expectBlinkingText(quit, 1, 32, "PROGRAM TERMINATED", 14);
  expectBlinkingText(quit, 20, 34, "PRESS ANY KEY", 8);
  // The helper saw only the cells of the text; comparing the whole row shows that nothing else is
  // on it. The 31 spaces put the text at column 32.
  EXPECT_EQ(quit.rowText(1), std::string(31, ' ') + "PROGRAM TERMINATED");
  EXPECT_EQ(quit.rowText(20), std::string(33, ' ') + "PRESS ANY KEY");
  for (int row = 2; row <= 25; ++row) {
    if (row == 20) continue;
    EXPECT_EQ(quit.rowText(row), "") << "row " << row;
  }
  EXPECT_FALSE(quit.cursorVisible);

  terminal.sendKey("F5");  // an extended key ends the wait as well
  EXPECT_EQ(terminal.waitForExit(), 0);
  TerminalScreen after = terminal.screen();
  // text() gives one newline for each row, so 25 newlines alone are a blank 25-row screen.
  EXPECT_EQ(after.text(), std::string(25, '\n'));
  EXPECT_TRUE(after.cursorVisible);
  EXPECT_EQ(after.cursorRow, 1);
  EXPECT_EQ(after.cursorColumn, 1);
  // Without this, two empty strings would compare equal below and say nothing about the terminal.
  EXPECT_FALSE(terminal.terminalSettingsBefore().empty());
  EXPECT_EQ(terminal.terminalSettingsAfter(), terminal.terminalSettingsBefore());
}

// A signal and the exit status expected after it, 128 plus the signal's number: SIGTERM is 15 and
// gives 143, SIGHUP is 1 and gives 129, SIGQUIT is 3 and gives 131.
struct KillCase {
  int signalNumber;
  int status;
};

class KilledInTerminal : public testing::TestWithParam<KillCase> {};

TEST_P(KilledInTerminal, RestoresTheTerminalAndEndsWith128PlusTheSignal) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(showsMainMenu));
  // Sent only once the menu shows, so that the program has taken over the terminal and has
  // something to restore.
  terminal.sendSignal(GetParam().signalNumber);
  EXPECT_EQ(terminal.waitForExit(), GetParam().status);
  EXPECT_FALSE(terminal.terminalSettingsBefore().empty());
  EXPECT_EQ(terminal.terminalSettingsAfter(), terminal.terminalSettingsBefore());
  TerminalScreen after = terminal.screen();
  EXPECT_TRUE(after.cursorVisible);
  // Unlike quitting by key, which blanks the screen, a signal leaves the menu in view.
  EXPECT_EQ(after.rowText(1), mainMenuRows[0]) << "what the program showed stays";
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledInTerminal,
                         testing::Values(KillCase{SIGTERM, 143}, KillCase{SIGHUP, 129}, KillCase{SIGQUIT, 131}));

TEST(MainMenuInTerminal, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(showsMainMenu));
  terminal.sendSignal(SIGTSTP);
  // T is the state letter of a stopped process. Reading the settings any earlier could catch the
  // program still restoring them.
  ASSERT_TRUE(terminal.waitForProgramState('T'));
  EXPECT_EQ(terminal.terminalSettingsNow(), terminal.terminalSettingsBefore());
  EXPECT_TRUE(terminal.screen().cursorVisible);

  terminal.sendSignal(SIGCONT);
  // Raw mode is back: a single key without Enter reaches the program.
  ASSERT_TRUE(terminal.waitUntil([](const TerminalScreen& screen) { return !screen.cursorVisible; }));
  // The cursor was visible during the stop, so its hiding again is the sign that the program has
  // the terminal back and can be sent a key.
  terminal.sendText("8");
  ASSERT_TRUE(terminal.waitForText("PRESS ANY KEY"));
  terminal.sendText("x");
  EXPECT_EQ(terminal.waitForExit(), 0);
  EXPECT_EQ(terminal.terminalSettingsAfter(), terminal.terminalSettingsBefore());
}

TEST(MainMenuInTerminal, RedirectedOutputLeavesTheScreenOnTheTerminal) {
  // Declared before the terminal and so destroyed after it, which keeps the directory there for as
  // long as the terminal is.
  TemporaryDirectory files;
  TmuxOptions options;
  options.standardOutput = files.path() + "/out";
  TmuxTerminal terminal(options);
  ASSERT_TRUE(terminal.waitUntil(showsMainMenu)) << terminal.screen().text();
  terminal.sendText("8");
  ASSERT_TRUE(terminal.waitForText("PRESS ANY KEY"));
  terminal.sendText("x");
  EXPECT_EQ(terminal.waitForExit(), 0);
  FILE* written = std::fopen(options.standardOutput.c_str(), "rb");
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(std::fgetc(written), EOF) << "nothing on standard output";
  std::fclose(written);
}

TEST(MainMenuInTerminal, WorksOnA24RowTerminal) {
  TmuxOptions options;
  options.rows = 24;
  TmuxTerminal terminal(options);
  ASSERT_TRUE(terminal.waitUntil(showsMainMenu)) << terminal.screen().text();
  // The helper sends the closing 8 itself, so the next step is to wait for the quit screen.
  EXPECT_FALSE(strayKeysChangedTheScreen(terminal, "9x", {}));
  ASSERT_TRUE(terminal.waitForText("PRESS ANY KEY"));
  TerminalScreen quit = terminal.screen();
  expectBlinkingText(quit, 1, 32, "PROGRAM TERMINATED", 14);
  expectBlinkingText(quit, 20, 34, "PRESS ANY KEY", 8);
  terminal.sendText("x");
  EXPECT_EQ(terminal.waitForExit(), 0);
  EXPECT_EQ(terminal.screen().text(), std::string(24, '\n'));
  EXPECT_EQ(terminal.terminalSettingsAfter(), terminal.terminalSettingsBefore());
}

TEST(MainMenuInTerminal, ResizeRedrawsTheWholeScreen) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(showsMainMenu));
  terminal.resize(80, 8);
  ASSERT_TRUE(terminal.waitUntil([](const TerminalScreen& screen) { return screen.rows == 8 && screen.rowText(1) == mainMenuRows[0]; }))
      << terminal.screen().text();
  terminal.resize(80, 25);
  ASSERT_TRUE(terminal.waitUntil(showsMainMenu)) << terminal.screen().text();
  expectMainMenu(terminal.screen());
}

TEST(MainMenuInTerminal, ScriptedInputDrawsOnTheTerminalAndReportsItsEnd) {
  // Standard input and output redirected to files, the screen still on the
  // terminal: the menu shows, the end of the input is reported on
  // standard output, and the run ends with status 1.
  TemporaryDirectory files;
  const std::string input = files.path() + "/keys";
  const std::string output = files.path() + "/out";
  {
    FILE* keys = std::fopen(input.c_str(), "wb");
    ASSERT_NE(keys, nullptr);
    // 9 chooses nothing, so the keys run out while the main menu is still showing.
    std::fputs("9", keys);
    std::fclose(keys);
  }
  TmuxOptions options;
  options.standardInput = input;
  options.standardOutput = output;
  TmuxTerminal terminal(options);
  EXPECT_EQ(terminal.waitForExit(), 1);
  // This ending does not clear the screen, so the menu can still be checked after the exit.
  EXPECT_TRUE(showsMainMenu(terminal.screen())) << terminal.screen().text();
  FILE* written = std::fopen(output.c_str(), "rb");
  ASSERT_NE(written, nullptr);
  std::string bytes;
  // c is an int so that EOF stays distinct from a byte of value 0xFF.
  for (int c; (c = std::fgetc(written)) != EOF;) bytes += static_cast<char>(c);
  std::fclose(written);
  EXPECT_EQ(bytes, inputPastEndReport);
  EXPECT_EQ(terminal.terminalSettingsAfter(), terminal.terminalSettingsBefore());
}

// One scripted run: what labels the case and becomes its test name, and input is a std::string
// because some cases hold a 0 byte.
struct ScriptCase {
  const char* what;
  std::string input;
  int status;
  std::string standardOutput;
};

class ScriptedRun : public testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptedRun, EndsAsTheInputSays) {
  const ScriptCase& c = GetParam();
  ProcessRun run = runWithoutTerminal(c.input);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.standardOutput, c.standardOutput);
  EXPECT_EQ(run.standardError, "");
}

// The literal "9a\r\x1b" "8x" is split because \x would take the 8 as another hex digit. Inputs
// with a 0 byte state their length, since a plain literal would be cut there: "8\0;" with length 3
// keeps the 0 and the semicolon, which together are one extended key.
INSTANTIATE_TEST_SUITE_P(
    NoTerminal, ScriptedRun,
    testing::Values(ScriptCase{"quit at once", "8x", 0, ""},
                    ScriptCase{"keys that choose nothing, then quit", "9a\r\x1b" "8x", 0, ""},
                    ScriptCase{"an extended key ends the quit screen", std::string("8\0;", 3), 0, ""},
                    ScriptCase{"a 0 byte with no partner is the end", std::string("8\0", 2), 1, inputPastEndReport},
                    ScriptCase{"no input at all", "", 1, inputPastEndReport},
                    ScriptCase{"input ends at the main menu", "9", 1, inputPastEndReport},
                    ScriptCase{"input ends at the quit screen", "8", 1, inputPastEndReport}),
    [](const testing::TestParamInfo<ScriptCase>& test) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores here, so "quit at once" becomes
      // quit_at_once. The cast is needed because isalnum is undefined for negative char values.
      for (const char* c = test.param.what; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

}  // namespace
