// quartok.exe under wine in a real terminal (tmux), held against the
// terminal edition: the same screens, the same files, the same reports.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "testing/expected_screens.h"
#include "testing/test_files.h"
#include "e2e/tmux_terminal.h"
#include "system/private_print_spooler.h"
#include "testing/run_process.h"

namespace {

// Both editions read the same frozen time of day, so that the same keys
// roll the same scores.
std::vector<std::string> frozenClock() {
  return {"LD_PRELOAD=" QUARTOK_FAKETIME_LIBRARY, "FAKETIME=2027-01-01 12:34:56",
          // Sleeps and time limits still run; the settings folder of wine
          // is not rebuilt at every start.
          "DONT_FAKE_MONOTONIC=1", "NO_FAKE_STAT=1"};
}

// The pane's options for quartok.exe (or the terminal edition) in
// `directory` (empty: a fresh one), with the frozen clock.
TmuxOptions windowsEdition(const std::string& directory = {}) {
  TmuxOptions options;
  options.program = QUARTOK_SOURCE_DIR "/windows/run-under-wine.sh";
  options.directory = directory;
  options.shell = "bash";
  options.environment = frozenClock();
  options.environment.push_back("QUARTOK_EXE=" QUARTOK_WINDOWS_EXE);
  options.environment.push_back("WINEPREFIX=" QUARTOK_WINE_PREFIX);
  return options;
}

// quartok.exe in a pane far wider than its 80 columns. Wine 8's console
// counts the bytes of escape sequences as columns of its current line and,
// at the console's width, starts a new line of its own on the terminal; a
// screen redrawn by cursor moves alone (no line feed between them) then
// shows a row broken in two. A wide console puts that break far past any
// run of moves the program writes; the program still draws its 80 x 25 in
// the top left corner.
TmuxOptions wideWindowsEdition() {
  TmuxOptions options = windowsEdition();
  options.columns = 1000;
  return options;
}

TmuxOptions terminalEdition(const std::string& directory = {}) {
  TmuxOptions options;
  options.directory = directory;
  options.environment = frozenClock();
  return options;
}

// The first difference between two screens as the player sees them,
// empty when there is none. `b` may be larger: past `a`'s rows and
// columns it must be blank.
std::string screenDifference(const TerminalScreen& a, const TerminalScreen& b) {
  if (b.rows < a.rows || b.columns < a.columns) return "sizes differ";
  for (int row = 1; row <= b.rows; ++row) {
    for (int column = row <= a.rows ? a.columns + 1 : 1; column <= b.columns; ++column) {
      if (b.at(row, column).character != U' ') {
        return "cell " + std::to_string(row) + "," + std::to_string(column) + " past the screen is not blank";
      }
    }
  }
  if (a.cursorVisible != b.cursorVisible) return "cursor shown in one only";
  if (a.cursorVisible && (a.cursorRow != b.cursorRow || a.cursorColumn != b.cursorColumn)) {
    return "cursor at " + std::to_string(a.cursorRow) + "," + std::to_string(a.cursorColumn) + " and " +
           std::to_string(b.cursorRow) + "," + std::to_string(b.cursorColumn);
  }
  for (int row = 1; row <= a.rows; ++row) {
    for (int column = 1; column <= a.columns; ++column) {
      const TerminalCell& x = a.at(row, column);
      const TerminalCell& y = b.at(row, column);
      // A blank's foreground does not show, and wine's console clears in
      // the terminal's default colours where a terminal clears in black.
      const bool blank = x.character == U' ' && y.character == U' ';
      const auto background = [blank](int colour) { return blank && colour == -1 ? 0 : colour; };
      if (x.character != y.character || background(x.background) != background(y.background) ||
          (!blank && (x.foreground != y.foreground || x.blink != y.blink || x.bold != y.bold))) {
        auto describe = [](const TerminalCell& cell) {
          return "U+" + std::to_string(static_cast<unsigned>(cell.character)) + " fg " +
                 std::to_string(cell.foreground) + " bg " + std::to_string(cell.background) +
                 (cell.blink ? " blink" : "") + (cell.bold ? " bold" : "");
        };
        return "cell " + std::to_string(row) + "," + std::to_string(column) + ": " + describe(x) + " and " +
               describe(y);
      }
    }
  }
  return {};
}

bool sameScreen(const TerminalScreen& a, const TerminalScreen& b) { return screenDifference(a, b).empty(); }

// Sends a key now and then until the program ends (a report takes keys
// only after its short moment): the exit status.
std::optional<int> keyUntilExit(TmuxTerminal& terminal) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    terminal.sendText("x");
    if (std::optional<int> status = terminal.waitForExit(std::chrono::milliseconds(500))) return status;
  }
  return std::nullopt;
}



constexpr std::chrono::milliseconds wineStart{60000};

using ScreenCondition = std::function<bool(const TerminalScreen&)>;

ScreenCondition containing(const std::string& text) {
  return [text](const TerminalScreen& screen) { return screen.text().find(text) != std::string::npos; };
}

// One step of the typical run: the keys, the screen they lead to in the
// terminal edition, and a text that shows only on that screen.
struct RunStep {
  std::string keys;
  ScreenCondition screen;
  std::string marker;
};

const std::vector<RunStep>& typicalRun() {
  static const std::vector<RunStep> steps = {
      {"", showing(mainMenuRows), "7) LOAD/SAVE CHARACTER"},
      {"1", showing(abilityChoiceRows), "2) RANDOM GENERATE ATRIBUTES"},
      {"2", containing("ENTER 'A' OR 'a' TO ACCEPT"), "ENTER 'A' OR 'a' TO ACCEPT"},
      {"A", showing(mainMenuRows), "7) LOAD/SAVE CHARACTER"},
      {"2", showing(raceClassRows), "RACE, CLASS MENU"},
      {"1", showing(raceRows), "6) HALFLINGS"},
      {"5", showing(raceClassRows), "RACE, CLASS MENU"},
      {"2", showing(classRows), "7) ILLUSIONIST"},
      {"3", showing(raceClassRows), "RACE, CLASS MENU"},
      {"3", showing(mainMenuRows), "7) LOAD/SAVE CHARACTER"},
      {"3", showing({"INPUT LEVEL", "?"}), "INPUT LEVEL"},
      {"3", showing({"INPUT LEVEL", "? 3"}), "? 3"},
      {"\r", showing(mainMenuRows), "7) LOAD/SAVE CHARACTER"},
      {"4", showing(equipmentRows), "1) WEAPONS"},
      {"1", showing(weaponRows), "WEAPONS SELECTION"},
      {"6", showing(equipmentRows), "1) WEAPONS"},
      {"2", showing(armorRows), "ARMOR SELECTION"},
      {"2", showing(equipmentRows), "1) WEAPONS"},
      {"3", showing(mainMenuRows), "7) LOAD/SAVE CHARACTER"},
      {"5", containing("INPUT NAME"), "INPUT NAME"},
      {"Aragorn of the North\r", containing("PRESS RETURN TO CONTINUE"), "PRESS RETURN TO CONTINUE"},
      {"\r", showing(mainMenuRows), "7) LOAD/SAVE CHARACTER"},
      {"7", containing(loadSaveRows[0]), "1) SAVE CHARACTER"},
      {"1", showing(mainMenuRows), "7) LOAD/SAVE CHARACTER"},
      {"8", containing("PRESS ANY KEY"), "PROGRAM TERMINATED"},
  };
  return steps;
}

// The two editions side by side, given the same keys.
class BothEditions : public testing::Test {
 protected:
  TmuxTerminal terminal{terminalEdition()};
  TmuxTerminal windows{wideWindowsEdition()};

  // Sends a step's keys to both and waits until the terminal edition shows
  // its screen and quartok.exe shows the step's text (or, `sameScreens`,
  // exactly the terminal edition's screen).
  void step(const RunStep& step, bool sameScreens) {
    if (!step.keys.empty()) {
      terminal.sendText(step.keys);
      windows.sendText(step.keys);
    }
    const std::chrono::milliseconds timeout = step.keys.empty() ? wineStart : TmuxTerminal::defaultTimeout;
    ASSERT_TRUE(terminal.waitUntil(step.screen, timeout)) << "after \"" << step.keys << "\"\n" << terminal.screen().text();
    const TerminalScreen expected = terminal.screen();
    const ScreenCondition reached = [&](const TerminalScreen& screen) {
      return sameScreens ? sameScreen(expected, screen) : screen.text().find(step.marker) != std::string::npos;
    };
    ASSERT_TRUE(windows.waitUntil(reached, timeout))
        << "after \"" << step.keys << "\": the terminal edition shows\n"
        << expected.text() << "quartok.exe shows\n"
        << windows.screen().text() << screenDifference(expected, windows.screen());
  }

  void playTheTypicalRun(bool sameScreens) {
    for (const RunStep& each : typicalRun()) {
      step(each, sameScreens);
      if (testing::Test::HasFatalFailure()) return;
    }
    terminal.sendText("x");
    windows.sendText("x");
    EXPECT_EQ(terminal.waitForExit(), 0);
    EXPECT_EQ(windows.waitForExit(), 0);
    EXPECT_EQ(directoryEntries(windows.directory()), std::set<std::string>{"ARAGORN .PLR"});
    EXPECT_EQ(readBytes(windows.directory() + "/ARAGORN .PLR"), readBytes(terminal.directory() + "/ARAGORN .PLR"));
  }
};

TEST_F(BothEditions, TheTypicalRunReachesTheSameScreensAndSavesTheSameFile) { playTheTypicalRun(false); }

// Cell for cell: characters, colours, blinking, the cursor. Where the
// program clears, wine's console clears in the terminal's default colours
// and the terminal in black; a blank cell's foreground does not show.
TEST_F(BothEditions, TheTypicalRunShowsTheSameScreensCellForCell) { playTheTypicalRun(true); }

TEST(WindowsEdition, LoadsAFileTheTerminalEditionSavedAndSavesItOverTheOldOne) {
  TemporaryDirectory directory;
  writeBytes(directory.path() + "/TAVIN.PLR", tavinFile());
  TmuxTerminal windows(windowsEdition(directory.path()));
  ASSERT_TRUE(windows.waitForText("WHICH:", wineStart)) << windows.screen().text();
  windows.sendText("72");
  ASSERT_TRUE(windows.waitForText("INPUT NAME OF PREVIOUS CHARACTER"));
  windows.sendText("Tavin\r");
  ASSERT_TRUE(windows.waitForText("MAIN MENU"));
  windows.sendText("5");
  ASSERT_TRUE(windows.waitForText("PRESS RETURN TO CONTINUE")) << windows.screen().text();
  const TerminalScreen screen = windows.screen();
  for (std::size_t i = 0; i < tavinSheetRows.size(); ++i) {
    EXPECT_EQ(screen.rowText(static_cast<int>(i) + 1), tavinSheetRows[i]) << "row " << i + 1;
  }
  // Saved again over the old file: the same bytes, and no temporary file left.
  windows.sendText("\r71");
  ASSERT_TRUE(windows.waitForText("7) LOAD/SAVE CHARACTER"));
  windows.sendText("8x");
  EXPECT_EQ(windows.waitForExit(), 0);
  EXPECT_EQ(directoryEntries(directory.path()), std::set<std::string>{"TAVIN.PLR"});
  EXPECT_EQ(readBytes(directory.path() + "/TAVIN.PLR"), tavinFile());
}

}  // namespace

namespace {

// Waits for quartok.exe's first screen in a fresh pane.
void waitForMainMenu(TmuxTerminal& windows) {
  ASSERT_TRUE(windows.waitForText("WHICH:", wineStart)) << windows.screen().text();
}

TEST(WindowsEdition, CtrlCBreaksOffALineEntryAndEndsWith130) {
  TmuxTerminal windows(windowsEdition());
  waitForMainMenu(windows);
  windows.sendText("5");
  ASSERT_TRUE(windows.waitForText("INPUT NAME OF CHARACTER"));
  windows.sendText("SIR ROBIN");
  ASSERT_TRUE(windows.waitForText("? SIR ROBIN"));
  windows.sendKey("C-c");
  ASSERT_TRUE(windows.waitForText(hitAnyKeyLine)) << windows.screen().text();
  EXPECT_EQ(windows.screen().rowText(2), "? SIR ROBIN*Break*");
  EXPECT_EQ(keyUntilExit(windows), 130);
  EXPECT_EQ(windows.terminalSettingsAfter(), windows.terminalSettingsBefore());
}

// The console is handed back as it was found: the terminal's settings, the
// cursor shown, the colours reset (the shell's next line in its own).
void expectConsoleRestored(TmuxTerminal& windows) {
  EXPECT_EQ(windows.terminalSettingsAfter(), windows.terminalSettingsBefore());
  EXPECT_TRUE(windows.screen().cursorVisible);
}

TEST(WindowsEdition, QuitGivesTheConsoleBack) {
  TmuxTerminal windows(windowsEdition());
  waitForMainMenu(windows);
  windows.sendText("8");
  ASSERT_TRUE(windows.waitForText("PROGRAM TERMINATED"));
  EXPECT_EQ(keyUntilExit(windows), 0);
  expectConsoleRestored(windows);
}

// Each failure of the file table that wine can bring about, reported as
// the terminal edition reports it, and the console given back after it.
struct FileFailure {
  const char* what;
  std::function<void(const std::string& directory)> prepare;
  std::string keys;  // from the main menu
  std::string message;
};

class FileFailures : public testing::TestWithParam<FileFailure> {};

TEST_P(FileFailures, AreReportedAsTheTerminalEditionReportsThem) {
  const FileFailure& failure = GetParam();
  TemporaryDirectory directory;
  failure.prepare(directory.path());
  TmuxTerminal windows(windowsEdition(directory.path()));
  waitForMainMenu(windows);
  windows.sendText(failure.keys);
  ASSERT_TRUE(windows.waitForText(failure.message + " in module QUARTOK")) << windows.screen().text();
  ASSERT_TRUE(windows.waitForText(hitAnyKeyLine));
  EXPECT_EQ(keyUntilExit(windows), 1);
  expectConsoleRestored(windows);
}

void nothing(const std::string&) {}

// Builds a named character and saves it: the main menu's keys.
std::string saveAs(const std::string& name) { return "5" + name + "\r\r71"; }

INSTANTIATE_TEST_SUITE_P(
    UnderWine, FileFailures,
    testing::Values(
        FileFailure{"a missing file", nothing, "72NOBODY\r", "File not found"},
        FileFailure{"a missing directory", nothing, "72NO\\X\r", "Path not found"},
        FileFailure{"a drive that is not there", nothing, "72Q:NOBODY\r", "Device unavailable"},
        FileFailure{"a bad name", nothing, "72A.B.C\r", "Bad file name"},
        FileFailure{"a directory of the file's name to load",
                    [](const std::string& directory) { std::filesystem::create_directory(directory + "/TAVIN.PLR"); },
                    "72TAVIN\r", "Path/File access error"},
        FileFailure{"a directory of the file's name to save",
                    [](const std::string& directory) { std::filesystem::create_directory(directory + "/TAVIN.PLR"); },
                    saveAs("TAVIN"), "Path/File access error"},
        FileFailure{"a save into a missing directory", nothing, saveAs("NO/X"), "Path not found"}),
    [](const testing::TestParamInfo<FileFailure>& param) {
      std::string name;
      for (char c : std::string(param.param.what)) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      }
      return name;
    });

// The console's size is read at the start (and again at Ctrl+L): too small
// a console shows the notice and not the game. (wine reports no resize to
// the program, so what a resize shows is tested on the console's drawing.)
TEST(WindowsEdition, ASmallConsoleShowsTheNotice) {
  TmuxOptions options = windowsEdition();
  options.columns = 60;
  options.rows = 20;
  TmuxTerminal windows(options);
  ASSERT_TRUE(windows.waitForText("QUARTOK needs 80 x 24; this terminal is 60", wineStart))
      << windows.screen().text();
  EXPECT_FALSE(windows.screen().cursorVisible);
  windows.sendText("8");
  EXPECT_EQ(keyUntilExit(windows), 0);
  expectConsoleRestored(windows);
}

}  // namespace

namespace {

// quartok.exe in a fresh folder with rolled scores not saved yet, then
// `keys`, which end the run with the report `message`.
struct FailedRun {
  bool reported = false;
  std::string screen;
  std::optional<int> status;
  std::set<std::string> entries;  // the folder's afterwards
  std::string recoveryFile;
  std::string standardError;
};

FailedRun failWithAnUnsavedCharacter(const std::string& keys, const std::string& message) {
  TemporaryDirectory directory;
  TemporaryDirectory errors;
  TmuxOptions options = windowsEdition(directory.path());
  options.standardError = errors.path() + "/stderr";
  TmuxTerminal windows(options);
  FailedRun run;
  if (!windows.waitForText("WHICH:", wineStart)) return run;
  windows.sendText("12A");
  if (!windows.waitForText("7) LOAD/SAVE CHARACTER")) return run;
  windows.sendText(keys);
  run.reported = windows.waitForText(message + " in module QUARTOK");
  run.screen = windows.screen().text();
  run.status = keyUntilExit(windows);
  run.entries = directoryEntries(directory.path());
  if (run.entries.contains("RECOVER.PLR")) run.recoveryFile = readBytes(directory.path() + "/RECOVER.PLR");
  run.standardError = readBytes(errors.path() + "/stderr");
  return run;
}

constexpr std::string_view recoveryLine =
    "quartok: the unsaved character was kept in RECOVER.PLR; load it with 7, 2, RECOVER\r\n";

TEST(WindowsEdition, AFailureKeepsTheUnsavedCharacterInTheRecoveryFile) {
  const FailedRun run = failWithAnUnsavedCharacter("72NOBODY\r", "File not found");
  ASSERT_TRUE(run.reported) << run.screen;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standardError, recoveryLine);
  EXPECT_EQ(run.entries, std::set<std::string>{"RECOVER.PLR"});
  const std::string& kept = run.recoveryFile;
  std::size_t lines = 0;
  for (std::size_t at = kept.find("\r\n"); at != std::string::npos; at = kept.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 15u) << kept;
}

}  // namespace

namespace {

// The text of a PostScript job, as ghostscript reads it off the pages:
// its lines, with trailing blanks and empty lines at the end dropped.
std::vector<std::string> textOfPostScript(const std::string& job) {
  TemporaryDirectory scratch;
  writeBytes(scratch.path() + "/job.ps", job);
  const ProcessRun run = runProcess({"ps2ascii", scratch.path() + "/job.ps"});
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = run.standardOutput.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = run.standardOutput.substr(start, end - start);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\f' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The lines of the terminal edition's text job, likewise.
std::vector<std::string> linesOfTextJob(const std::string& job) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = job.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::string line = job.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A line as ghostscript gives it back: its runs of blanks as one.
std::string blanksJoined(const std::string& line) {
  std::string joined;
  for (char c : line) {
    if (c == ' ' && !joined.empty() && joined.back() == ' ') continue;
    joined += c;
  }
  return joined;
}

// The printing prefix, one test at a time. Wine takes the printers of the
// spooler that its server's first client sees, and keeps that session's
// state of them; two tests with spoolers of their own in one session print
// to each other's queues. A turn waits for the lock, starts no session of
// its own, and ends the session it leaves.
class PrintingPrefixTurn {
 public:
  PrintingPrefixTurn() : lock_(::open(QUARTOK_WINE_PREFIX "-printing.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0600)) {
    if (lock_ >= 0) ::flock(lock_, LOCK_EX);
    endSession();
  }
  ~PrintingPrefixTurn() {
    endSession();
    if (lock_ >= 0) ::close(lock_);
  }
  PrintingPrefixTurn(const PrintingPrefixTurn&) = delete;
  PrintingPrefixTurn& operator=(const PrintingPrefixTurn&) = delete;

 private:
  static void endSession() {
    ProcessOptions wine;
    wine.environment = {"WINEPREFIX=" QUARTOK_WINE_PREFIX "-printing", "WINEDEBUG=-all"};
    runProcess({"wineserver", "-k"}, wine);
    runProcess({"wineserver", "-w"}, wine);
  }
  int lock_;
};

// An edition (`options`: its folder holds TAVIN.PLR) on the private
// spooler's queue "sheet", in the wine prefix `prefix`: TAVIN loaded and
// its sheet printed (6); the screen it led to, the report after the run
// and the exit status.
struct PrintRun {
  std::string screen;
  std::string standardError;
  std::optional<int> status;
};

PrintRun printTavin(PrivatePrintSpooler& spooler, TmuxOptions options, const std::string& prefix,
                    const std::function<void()>& beforeTheSheet = [] {}) {
  options.environment.push_back("CUPS_SERVER=" + spooler.socketPath());
  options.environment.push_back("HOME=" + spooler.home());
  for (std::string& variable : options.environment) {
    if (variable.starts_with("WINEPREFIX=")) variable = "WINEPREFIX=" + prefix;
  }
  TemporaryDirectory errors;
  options.standardError = errors.path() + "/stderr";
  PrintRun run;
  TmuxTerminal program(options);
  EXPECT_TRUE(program.waitForText("WHICH:", wineStart)) << program.screen().text();
  program.sendText("72TAVIN\r");
  EXPECT_TRUE(program.waitForText("7) LOAD/SAVE CHARACTER"));
  spooler.forgetLastJob("sheet");
  beforeTheSheet();
  program.sendText("6");
  program.waitUntil(
      [](const TerminalScreen& screen) {
        const std::string text = screen.text();
        return text.find("PRESS RETURN") != std::string::npos || text.find(hitAnyKeyLine) != std::string::npos;
      },
      std::chrono::milliseconds(30000));
  run.screen = program.screen().text();
  if (run.screen.find("PRESS RETURN") != std::string::npos) program.sendText("\r8");
  run.status = keyUntilExit(program);
  run.standardError = readBytes(errors.path() + "/stderr");
  return run;
}

// Wine's default printer is the CUPS default queue of the machine: here
// the private spooler's. Wine's own PostScript driver draws the page, so
// the job is PostScript whose text is the terminal edition's sheet.
TEST(WindowsEditionPrinting, ASheetReachesTheDefaultPrinterAsDrawnTextWithTheTerminalEditionsLines) {
  PrintingPrefixTurn turn;
  PrivatePrintSpooler spooler;
  if (!spooler.start()) GTEST_SKIP() << "no private print spooler: " << spooler.whyNot;
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  std::string jobs[2];
  PrintRun runs[2];
  TemporaryDirectory folders[2];
  for (int edition = 0; edition < 2; ++edition) {
    const std::string& folder = folders[edition].path();
    writeBytes(folder + "/TAVIN.PLR", tavinFile());
    runs[edition] = printTavin(spooler, edition == 0 ? terminalEdition(folder) : windowsEdition(folder),
                               QUARTOK_WINE_PREFIX "-printing");
    EXPECT_NE(runs[edition].screen.find("TO RETURN TO MAIN MENU, PRESS RETURN"), std::string::npos)
        << runs[edition].screen;
    EXPECT_EQ(runs[edition].status, 0);
    ASSERT_TRUE(spooler.waitUntilIdle());
    jobs[edition] = spooler.lastJob("sheet");
  }
  const std::string& terminalJob = jobs[0];
  const std::string& windowsJob = jobs[1];
  ASSERT_NE(terminalJob.find("TAVIN"), std::string::npos) << terminalJob;
  EXPECT_TRUE(windowsJob.starts_with("%!PS-Adobe")) << windowsJob.substr(0, 200);
  const std::vector<std::string> lines = linesOfTextJob(terminalJob);
  ASSERT_EQ(lines.size(), 14u);
  // Ghostscript gives back the drawn lines, not the empty one.
  std::vector<std::string> expected;
  for (const std::string& line : lines) {
    if (!line.empty()) expected.push_back(blanksJoined(line));
  }
  std::vector<std::string> drawn = textOfPostScript(windowsJob);
  std::string shown;
  for (std::string& line : drawn) {
    shown += "[" + line + "]\n";
    line = blanksJoined(line.substr(std::min(line.find_first_not_of(' '), line.size())));
  }
  EXPECT_EQ(drawn, expected) << shown;
  EXPECT_EQ(directoryEntries(folders[1].path()), std::set<std::string>{"TAVIN.PLR"});
  EXPECT_EQ(runs[1].standardError, "");
}

}  // namespace

namespace {

// The 32 PC characters of codes 0x80 to 0x9F, as the keyboard types them
// (UTF-8) and as a character file holds them (CP437).
std::string pcCharactersTyped() { return "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"; }
std::string pcCharactersStored() {
  std::string bytes;
  for (int code = 0x80; code <= 0x9F; ++code) bytes += static_cast<char>(code);
  return bytes;
}

// A console of each kind the program meets: wine's own (code page 437)
// and one switched to UTF-8.
struct ConsoleKind {
  const char* name;
  const char* codePage;  // empty: as wine starts it
};
const ConsoleKind consoleKinds[] = {{"CodePage437", ""}, {"Utf8", "65001"}};

TmuxOptions windowsEditionIn(const ConsoleKind& console, const std::string& directory) {
  TmuxOptions options = wideWindowsEdition();
  options.directory = directory;
  if (*console.codePage != '\0') options.environment.push_back(std::string("CONSOLE_CODE_PAGE=") + console.codePage);
  return options;
}

TmuxOptions utf8TerminalEdition(const std::string& directory) {
  TmuxOptions options = terminalEdition(directory);
  options.environment.push_back("LC_ALL=C.UTF-8");
  return options;
}

// The sheet on the screen of a character named with all 32, typed (5, the
// name) or loaded from a file (7, 2, its first eight characters, then 5).
TerminalScreen sheetOfPcCharacters(TmuxTerminal& program, bool loaded) {
  if (!program.waitForText("WHICH:", wineStart)) return program.screen();
  if (loaded) {
    program.sendText("72");
    if (!program.waitForText("INPUT NAME OF PREVIOUS CHARACTER")) return program.screen();
    program.sendText(pcCharactersTyped().substr(0, std::string("Çüéâäàåç").size()) + "\r");
    if (!program.waitForText("7) LOAD/SAVE CHARACTER")) return program.screen();
    program.sendText("5");
  } else {
    program.sendText("5");
    if (!program.waitForText("INPUT NAME OF CHARACTER")) return program.screen();
    program.sendText(pcCharactersTyped() + "\r");
  }
  program.waitForText("PRESS RETURN TO CONTINUE");
  return program.screen();
}

TEST(WindowsEditionCharacters, EveryPcCharacterOf0x80To0x9FShowsAsInTheTerminalEdition) {
  for (bool loaded : {false, true}) {
    TemporaryDirectory terminalFolder;
    std::string file = tavinFile();
    file.replace(0, 5, pcCharactersStored());
    // The file's name: its first eight characters, reaching the system in UTF-8.
    const std::string fileName = std::string("Çüéâäàåç") + ".PLR";
    writeBytes(terminalFolder.path() + "/" + fileName, file);
    TmuxTerminal terminal(utf8TerminalEdition(terminalFolder.path()));
    const TerminalScreen expected = sheetOfPcCharacters(terminal, loaded);
    ASSERT_NE(expected.text().find(pcCharactersTyped()), std::string::npos) << expected.text();
    for (const ConsoleKind& console : consoleKinds) {
      TemporaryDirectory windowsFolder;
      writeBytes(windowsFolder.path() + "/" + fileName, file);
      TmuxTerminal windows(windowsEditionIn(console, windowsFolder.path()));
      sheetOfPcCharacters(windows, loaded);
      EXPECT_TRUE(windows.waitUntil([&](const TerminalScreen& screen) { return sameScreen(expected, screen); }))
          << console.name << (loaded ? ", loaded" : ", typed") << ": the terminal edition shows\n"
          << expected.text() << "quartok.exe shows\n"
          << windows.screen().text() << screenDifference(expected, windows.screen());
    }
  }
}

// A device's name as a character's file is refused for a save and a load
// alike, before anything is opened; the unsaved character goes to the
// recovery file, and nothing else is written.
TEST(WindowsEditionFiles, DeviceNamesAreABadFileNameForASaveAndALoad) {
  struct Row {
    const char* name;
    bool save;
  };
  const Row rows[] = {{"PRN", true}, {"lpt1", true}, {"CON", true}, {"Nul", true}, {"AUX", true}, {"COM1", true},
                      {"PRN", false}, {"com9", false}, {"CON", false}, {"LPT9", false}};
  for (const Row& row : rows) {
    const FailedRun run =
        failWithAnUnsavedCharacter(row.save ? saveAs(row.name) : "72" + std::string(row.name) + "\r", "Bad file name");
    EXPECT_TRUE(run.reported) << row.name << (row.save ? " saved" : " loaded") << "\n" << run.screen;
    EXPECT_EQ(run.status, 1) << row.name;
    EXPECT_EQ(run.entries, std::set<std::string>{"RECOVER.PLR"}) << row.name;
    EXPECT_EQ(run.standardError, recoveryLine) << row.name;
  }
}

// Keys typed into a line entry, each row sent at once as a terminal sends
// them, show on quartok.exe as on the terminal edition; Ctrl+C among them
// breaks off after everything typed before it. (Ctrl+Z and Ctrl+\ stop or
// end wine itself, a lone Escape never reaches the program, and Home and
// End come without their key codes: no rows.)
TEST(WindowsEditionKeys, KeysTypedInALineEntryShowAsInTheTerminalEdition) {
  struct Row {
    const char* what;
    std::string bytes;  // a row without Ctrl+C ends with Enter: the sheet shows the name
    bool breaks;
  };
  const Row rows[] = {
      {"text then Ctrl+C", "BRK\x03", true},
      {"Ctrl+C after an edit", "SIR ROBIN\x1b[D\x1b[D\x7f\x03", true},
      {"an accented letter and control keys", "B \xc3\x89\x0f\x01Z\r", false},
      {"letters after a Delete", "\x1b[3~HE\r", false},
      {"letters after Left and a Delete", "ABC\x1b[D\x1b[D\x1b[3~HE\r", false},
  };
  for (const Row& row : rows) {
    TmuxTerminal terminal(utf8TerminalEdition({}));
    // Ctrl+C in wine's own console, whose terminal is told to keep the
    // keys not read yet at an interrupt; the glyphs of control keys need UTF-8.
    TmuxOptions options = windowsEditionIn(consoleKinds[row.breaks ? 0 : 1], {});
    if (row.breaks) options.environment.push_back("KEEP_KEYS_AT_INTERRUPT=1");
    TmuxTerminal windows(options);
    const std::string end = row.breaks ? std::string(hitAnyKeyLine) : "PRESS RETURN TO CONTINUE";
    for (TmuxTerminal* program : {&terminal, &windows}) {
      ASSERT_TRUE(program->waitForText("WHICH:", wineStart)) << program->screen().text();
      program->sendText("5");
      ASSERT_TRUE(program->waitForText("INPUT NAME OF CHARACTER"));
      program->sendBytes(row.bytes);
    }
    ASSERT_TRUE(terminal.waitForText(end)) << row.what << "\n" << terminal.screen().text();
    const TerminalScreen expected = terminal.screen();
    EXPECT_TRUE(windows.waitUntil([&](const TerminalScreen& screen) { return sameScreen(expected, screen); }))
        << row.what << ": the terminal edition shows\n"
        << expected.text() << "quartok.exe shows\n"
        << windows.screen().text() << screenDifference(expected, windows.screen());
  }
}

}  // namespace

namespace {

// The failures of the printer table that wine's spooler and CUPS can bring
// about, reported as before the sheet was drawn: a queue that refuses jobs,
// one that is paused (its job waits and prints when it goes on), a spooler
// that never answers (each call has its time limit).
TEST(WindowsEditionPrinting, QueuesThatRefuseWaitOrNeverAnswerGiveTheirReports) {
  PrintingPrefixTurn turn;
  PrivatePrintSpooler spooler;
  if (!spooler.start()) GTEST_SKIP() << "no private print spooler: " << spooler.whyNot;
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  struct Row {
    const char* what;
    std::function<void()> apply;
    std::function<void()> undo;
    std::string report;  // empty: the sheet is printed
  };
  const Row rows[] = {
      {"a queue that refuses jobs", [&] { spooler.rejectJobs("sheet"); },
       [&] {
         spooler.removeQueue("sheet");
         spooler.addQueue("sheet", true);
       },
       // Wine learns of the refusal from CUPS when the job starts or only
       // when it ends, as its cached printer state allows.
       "Device I/O error in module QUARTOK  at address 6000:00[34]0"},
      {"a paused queue", [&] { spooler.pause("sheet"); }, [&] { spooler.resume("sheet"); }, ""},
      {"a spooler that never answers", [&] { spooler.freeze(); }, [&] { spooler.thaw(); },
       "Device timeout in module QUARTOK  at address 6000:0010"},
  };
  for (const Row& row : rows) {
    TemporaryDirectory directory;
    writeBytes(directory.path() + "/TAVIN.PLR", tavinFile());
    const PrintRun run =
        printTavin(spooler, windowsEdition(directory.path()), QUARTOK_WINE_PREFIX "-printing", row.apply);
    row.undo();
    ASSERT_TRUE(spooler.waitUntilIdle()) << row.what;
    if (row.report.empty()) {
      EXPECT_NE(run.screen.find("TO RETURN TO MAIN MENU, PRESS RETURN"), std::string::npos) << row.what << run.screen;
      EXPECT_EQ(run.status, 0) << row.what;
      const std::vector<std::string> drawn = textOfPostScript(spooler.lastJob("sheet"));
      EXPECT_EQ(drawn.size(), 13u) << row.what;
    } else {
      EXPECT_TRUE(std::regex_search(run.screen, std::regex(row.report))) << row.what << "\n" << run.screen;
      EXPECT_EQ(run.status, 1) << row.what;
      EXPECT_EQ(spooler.lastJob("sheet"), "(none)") << row.what;
    }
    EXPECT_EQ(directoryEntries(directory.path()), std::set<std::string>{"TAVIN.PLR"}) << row.what;
  }
}

// A printer whose port would ask for a file name (FILE:) gets the sheet as
// a file of the current folder named after the character, beside any file
// of that name, and the run says so at its end; nothing is asked.
TEST(WindowsEditionPrinting, APrinterThatWouldAskForAFileNameWritesANewFileHere) {
  PrivatePrintSpooler spooler;
  if (!spooler.start()) GTEST_SKIP() << "no private print spooler: " << spooler.whyNot;
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  // A prefix of its own, whose printer "sheet" is set to the port FILE:
  // once wine has taken it from the spooler (a first sheet, printed there).
  TemporaryDirectory prefixes;
  const std::string prefix = prefixes.path() + "/prefix";
  {
    PrintingPrefixTurn turn;  // a copy of a prefix at rest
    ASSERT_EQ(runProcess({"cp", "-a", QUARTOK_WINE_PREFIX "-printing", prefix}).status, 0);
  }
  TemporaryDirectory first;
  writeBytes(first.path() + "/TAVIN.PLR", tavinFile());
  ASSERT_EQ(printTavin(spooler, windowsEdition(first.path()), prefix).status, 0);
  ASSERT_TRUE(spooler.waitUntilIdle());
  ProcessOptions wine;
  wine.environment = {"WINEPREFIX=" + prefix, "WINEDEBUG=-all"};
  ASSERT_EQ(runProcess({"wine", "reg", "add", "HKLM\\System\\CurrentControlSet\\Control\\Print\\Printers\\sheet",
                        "/v", "Port", "/d", "FILE:", "/f"},
                       wine)
                .status,
            0);
  TemporaryDirectory directory;
  writeBytes(directory.path() + "/TAVIN.PLR", tavinFile());
  writeBytes(directory.path() + "/TAVIN.PRN", "someone else's");
  const PrintRun run = printTavin(spooler, windowsEdition(directory.path()), prefix);
  runProcess({"wineserver", "-k"}, wine);
  EXPECT_NE(run.screen.find("TO RETURN TO MAIN MENU, PRESS RETURN"), std::string::npos) << run.screen;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(directoryEntries(directory.path()), (std::set<std::string>{"TAVIN.PLR", "TAVIN.PRN", "TAVIN1.PRN"}));
  EXPECT_EQ(readBytes(directory.path() + "/TAVIN.PRN"), "someone else's");
  const std::string printed = readBytes(directory.path() + "/TAVIN1.PRN");
  EXPECT_TRUE(printed.starts_with("%!PS-Adobe")) << printed.substr(0, 200);
  EXPECT_EQ(textOfPostScript(printed).size(), 13u);
  EXPECT_EQ(run.standardError, "quartok: the printed sheet went to TAVIN1.PRN\r\n");
  EXPECT_EQ(spooler.lastJob("sheet"), "(none)");
}

}  // namespace
