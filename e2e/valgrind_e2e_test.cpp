// The real program under Valgrind's memcheck: scripted sessions that
// together pass through every screen and every way a run ends. Each must
// end with its own exit status and leave memcheck with no invalid access,
// no use of an unset value and no lost block. (Printing under memcheck is
// a system test: it needs the private print spooler.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/tmux_terminal.h"
#include "shell/fatal_error.h"
#include "testing/expected_screens.h"
#include "testing/memcheck.h"
#include "testing/run_process.h"
#include "testing/test_files.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> fileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

// A number line as the program writes it: the sign position, the digits of
// a whole number and one blank.
bool isWholeNumberLine(const std::string& line, int low, int high) {
  if (line.size() < 3 || line.front() != ' ' || line.back() != ' ') return false;
  const std::string digits = line.substr(1, line.size() - 2);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const int value = std::stoi(digits);
  return value >= low && value <= high;
}

class MemcheckedProgram : public testing::Test {
 protected:
  void SetUp() override {
    if (builtWithAddressSanitizer) GTEST_SKIP() << "memcheck cannot watch a program built with AddressSanitizer";
    std::string whyNot;
    ASSERT_TRUE(memcheckAvailable(whyNot)) << whyNot;
  }

  // Runs the program under memcheck in directory, with `keys` on standard
  // input and no terminal; checks memcheck's report.
  ProcessRun runKeys(const std::string& keys) {
    const std::string log = nextLog();
    ProcessOptions options;
    options.input = keys;
    options.workingDirectory = directory.path();
    options.newSession = true;
    options.timeout = 60s;
    ProcessRun run = runProcess(memcheckedQuartok(log), options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_NE(run.status, memcheckErrorStatus);
    EXPECT_EQ(memcheckFindings(log), "");
    return run;
  }

  std::string nextLog() { return reports.path() + "/memcheck-" + std::to_string(++runs) + ".log"; }

  std::string file(const std::string& name) const { return directory.path() + "/" + name; }

  std::set<std::string> entries() const { return directoryEntries(directory.path()); }

  TemporaryDirectory directory;  // where the program runs
  TemporaryDirectory reports;    // memcheck's reports, apart from the program's files
  int runs = 0;
};

TEST_F(MemcheckedProgram, ByHandWithBothWarningsThenSheetAndSave) {
  const char keys[] =
      "\0;" "9x"                                  // F1, 9 and x change nothing at the main menu
      "1" "x" "1"                                 // abilities (x is ignored), by hand
      "0"                                         // redraws the menu
      "1" "19\r" "18\r" "76\r"                    // 19 is too high: the warning, then 18 / 76
      "2" "abc\r" "12\r"                          // not a number: Redo from start
      "3" "9\r" "4" "15\r" "5" "16\r" "6" "8\r" "7"
      "2" "12" "23"                               // a dwarf ranger: the race warning
      "15" "23" "3"                               // half-elf ranger, no warning
      "3" "3\r"                                   // level 3: three ten-sided dice
      "4" "16" "22" "3"                           // longsword, chain mail
      "5" "tavin\r" "\r"                          // the sheet asks for the name
      "71"                                        // save
      "8x";
  ProcessRun run = runKeys(std::string(keys, sizeof keys - 1));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardOutput, "");
  ASSERT_EQ(entries(), std::set<std::string>{"TAVIN.PLR"});
  std::vector<std::string> lines = fileLines(readBytes(file("TAVIN.PLR")));
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_TRUE(isWholeNumberLine(lines[7], 3, 30)) << lines[7];
  lines[7] = "(hit points)";
  EXPECT_EQ(lines, (std::vector<std::string>{"tavin", " 18 ", " 12 ", " 9 ", " 15 ", " 16 ", " 8 ", "(hit points)",
                                              "CHAIN MAIL", "LONGSWORD", "HALF-ELF", "RANGER", " 5 ", " 76 ", " 3 "}));
}

TEST_F(MemcheckedProgram, RolledScoresEditedLinesAndAQuotedName) {
  const char keys[] =
      "12" "b" "\0H" "A"                          // roll, reroll twice (b, cursor up), accept
      "2" "11" "28" "3"                           // human thief
      "3" "77\x1b" "9\b4\r"                       // Escape erases 77, backspace 9: level 4
      "4" "0" "19" "25" "3"                       // 0 redraws; two-handed sword, full plate mail
      "5" "\"SIR LANCELOT, THE BRAVE\"\r" "\r"    // a name with a comma, typed in quotes
      "5" "anything at all\r"                     // the name is not asked again
      "71"
      "8x";
  ProcessRun run = runKeys(std::string(keys, sizeof keys - 1));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardOutput, "");
  ASSERT_EQ(entries(), std::set<std::string>{"SIR LANC.PLR"});
  std::vector<std::string> lines = fileLines(readBytes(file("SIR LANC.PLR")));
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "\"SIR LANCELOT, THE BRAVE\"");
  for (std::size_t line = 1; line <= 6; ++line) EXPECT_TRUE(isWholeNumberLine(lines[line], 3, 18)) << lines[line];
  EXPECT_TRUE(isWholeNumberLine(lines[7], 4, 32)) << lines[7];
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.begin() + 13),
            (std::vector<std::string>{"FULL PLATE MAIL", "TWO-HANDED SWORD", "HUMAN", "THIEF", " 1 "}));
  EXPECT_TRUE(isWholeNumberLine(lines[13], 0, 100)) << lines[13];
  EXPECT_EQ(lines[14], " 4 ");
}

TEST_F(MemcheckedProgram, LoadAndSaveRoundTripKeepsTheBytes) {
  writeBytes(file("TAVIN.PLR"), tavinFile());
  // Load, show, save, load again in mixed case, save again, quit.
  ProcessRun run = runKeys("7" "4" "2tavin\r" "5\r" "71" "72TaViN\r" "71" "8x");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(readBytes(file("TAVIN.PLR")), tavinFile());
  EXPECT_EQ(entries(), std::set<std::string>{"TAVIN.PLR"});
}

struct Ending {
  const char* name;
  const char* keys;
  const char* prepared;  // a file TAVIN.PLR holding the golden file's first lines, or none
  int lines;             // how many of them
  int status;
  std::string standardOutput;
};

class MemcheckedEnding : public MemcheckedProgram, public testing::WithParamInterface<Ending> {};

// Every way but a quit ends the run through the report or the break, which
// close what is open and leave through the same exit as a quit.
TEST_P(MemcheckedEnding, EndsWithItsStatusAndReport) {
  const Ending& ending = GetParam();
  if (ending.prepared != nullptr) {
    std::vector<std::string> lines = fileLines(tavinFile());
    std::string bytes;
    for (int i = 0; i < ending.lines; ++i) bytes += lines[static_cast<std::size_t>(i)] + "\r\n";
    writeBytes(file(ending.prepared), bytes);
  }
  ProcessRun run = runKeys(ending.keys);
  EXPECT_EQ(run.status, ending.status);
  EXPECT_EQ(run.standardOutput, ending.standardOutput);
  EXPECT_EQ(run.standardError, "");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, MemcheckedEnding,
    testing::Values(
        Ending{"LoadOfAMissingFile", "72NOBODY\r", nullptr, 0, fatalExitStatus,
               redirectedReport("File not found", "7000:0040")},
        Ending{"LoadOfAShortFile", "72TAVIN\r", "TAVIN.PLR", 14, fatalExitStatus,
               redirectedReport("Input past end of file", "7000:0090")},
        Ending{"SaveWithoutAName", "71", nullptr, 0, fatalExitStatus,
               redirectedReport("Bad file name", "7000:0010")},
        Ending{"KeysRunOutAtAMenu", "12A4", nullptr, 0, fatalExitStatus,
               redirectedReport("Input past end of file", "1000:0010")},
        Ending{"KeysRunOutInALine", "5HERO", nullptr, 0, fatalExitStatus,
               redirectedReport("Input past end of file", "1000:0020")},
        Ending{"BreakInTheLevel", "2213" "312\x03", nullptr, 0, breakExitStatus, ""},
        Ending{"BreakAfterALoad", "72TAVIN\r" "5\x03", "TAVIN.PLR", 15, breakExitStatus, ""}),
    [](const testing::TestParamInfo<Ending>& param) { return std::string(param.param.name); });

// In a real terminal the screen goes through the renderer and the keys
// through the decoder; a resize redraws everything.
TEST_F(MemcheckedProgram, TheTypicalRunInATerminal) {
  TemporaryDirectory wrapper;
  const std::string log = nextLog();
  const std::string script = wrapper.path() + "/quartok-under-memcheck";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\nexec";
    for (const std::string& argument : memcheckedQuartok(log)) out << " '" << argument << "'";
    out << "\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  TmuxOptions options;
  options.program = script;
  options.directory = directory.path();
  TmuxTerminal terminal(options);

  auto step = [&terminal](const std::string& keys, const std::string& shown) {
    terminal.sendText(keys);
    return terminal.waitForText(shown);
  };
  ASSERT_TRUE(terminal.waitForText("8) QUIT")) << terminal.screen().text();
  terminal.sendKey("F1");
  ASSERT_TRUE(step("1", "2) RANDOM GENERATE ATRIBUTES")) << terminal.screen().text();
  ASSERT_TRUE(step("2", "ENTER 'A' OR 'a' TO ACCEPT")) << terminal.screen().text();
  terminal.resize(100, 30);
  terminal.sendKey("Up");  // an extended key rerolls
  terminal.resize(80, 25);
  ASSERT_TRUE(step("a", "8) QUIT")) << terminal.screen().text();
  ASSERT_TRUE(step("2", "RACE, CLASS MENU")) << terminal.screen().text();
  ASSERT_TRUE(step("1", "6) HALFLINGS")) << terminal.screen().text();
  ASSERT_TRUE(step("5", "RACE, CLASS MENU")) << terminal.screen().text();
  ASSERT_TRUE(step("2", "8) THIEF")) << terminal.screen().text();
  ASSERT_TRUE(step("3", "RACE, CLASS MENU")) << terminal.screen().text();
  ASSERT_TRUE(step("3", "8) QUIT")) << terminal.screen().text();
  ASSERT_TRUE(step("3", "INPUT LEVEL")) << terminal.screen().text();
  terminal.sendText("13");
  terminal.sendKey("Home");
  terminal.sendKey("Delete");
  ASSERT_TRUE(terminal.waitUntil([](const TerminalScreen& screen) { return screen.rowText(2) == "? 3"; }))
      << terminal.screen().text();
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitForText("8) QUIT")) << terminal.screen().text();
  ASSERT_TRUE(step("4", "3) RETURN TO MAIN MENU")) << terminal.screen().text();
  ASSERT_TRUE(step("1", "WEAPONS SELECTION")) << terminal.screen().text();
  ASSERT_TRUE(step("6", "2) ARMOR")) << terminal.screen().text();
  ASSERT_TRUE(step("2", "ARMOR SELECTION")) << terminal.screen().text();
  ASSERT_TRUE(step("2", "2) ARMOR")) << terminal.screen().text();
  ASSERT_TRUE(step("3", "8) QUIT")) << terminal.screen().text();
  ASSERT_TRUE(step("5", "INPUT NAME OF CHARACTER")) << terminal.screen().text();
  terminal.sendText("Hero");
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitForText("PRESS RETURN TO CONTINUE")) << terminal.screen().text();
  EXPECT_EQ(terminal.screen().rowText(2), "Hero");
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitForText("8) QUIT")) << terminal.screen().text();
  ASSERT_TRUE(step("7", "2) LOAD CHARACTER")) << terminal.screen().text();
  ASSERT_TRUE(step("1", "8) QUIT")) << terminal.screen().text();
  ASSERT_TRUE(step("8", "PRESS ANY KEY")) << terminal.screen().text();
  terminal.sendText("x");
  EXPECT_EQ(terminal.waitForExit(30s), 0);
  EXPECT_EQ(memcheckFindings(log), "");
  EXPECT_EQ(entries(), std::set<std::string>{"HERO.PLR"});
}

}  // namespace
