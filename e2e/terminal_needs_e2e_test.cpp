// The real program in terminals that are not the usual one: too small,
// dumb, in an 8-bit locale, written over by another program; keys it cannot
// hold; standard streams closed before the start; few descriptors and
// little memory.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_terminal.h"
#include "testing/run_process.h"
#include "testing/test_files.h"

namespace {

const std::string smallNotice = "QUARTOK needs 80 x 24; this terminal is 60 x 20";
const std::string dumbRefusal = "quartok: TERM=dumb cannot place the cursor; QUARTOK needs a full-screen terminal";
const std::string inputPastEndReport = "\r\nInput past end of file in module QUARTOK  at address 1000:0010\r\n";

bool showsMainMenu(const TerminalScreen& screen) {
  return screen.rowText(1) == "MAIN MENU" && screen.rowText(10) == "8) QUIT" && screen.rowText(12) == "WHICH:";
}

bool bellRings(TmuxTerminal& terminal) {
  return terminal.waitUntil([&](const TerminalScreen&) { return terminal.bellRang(); });
}

TEST(SmallTerminal, ShowsTheNoticeUntilLargeEnoughAndTheGameGoesOnMeanwhile) {
  TmuxOptions options;
  options.columns = 60;
  options.rows = 20;
  TmuxTerminal terminal(options);
  ASSERT_TRUE(terminal.waitForText(smallNotice)) << terminal.screen().text();
  const TerminalScreen small = terminal.screen();
  EXPECT_EQ(small.rowText(1), smallNotice);
  for (int column = 1; column <= static_cast<int>(smallNotice.size()); ++column) {
    EXPECT_EQ(small.at(1, column).foreground, -1) << "the terminal's own colours at column " << column;
    EXPECT_EQ(small.at(1, column).background, -1) << column;
    EXPECT_FALSE(small.blinksAt(1, column)) << column;
  }
  for (int row = 2; row <= small.rows; ++row) EXPECT_EQ(small.rowText(row), "") << "row " << row;
  EXPECT_FALSE(small.cursorVisible);

  // Keys still reach the game, which goes to the level entry unseen.
  terminal.sendText("3");
  terminal.resize(80, 25);
  ASSERT_TRUE(terminal.waitUntil([](const TerminalScreen& screen) {
    return screen.rowText(1) == "INPUT LEVEL" && screen.rowText(2) == "?";
  })) << terminal.screen().text();
  const TerminalScreen large = terminal.screen();
  for (int row = 3; row <= large.rows; ++row) EXPECT_EQ(large.rowText(row), "") << "row " << row;
  EXPECT_TRUE(large.cursorVisible);
  EXPECT_EQ(large.cursorRow, 2);
  EXPECT_EQ(large.cursorColumn, 3);

  // Too small again, with the numbers of the new size; then 80 x 24 holds it.
  terminal.resize(79, 24);
  ASSERT_TRUE(terminal.waitForText("QUARTOK needs 80 x 24; this terminal is 79 x 24")) << terminal.screen().text();
  terminal.sendText("12");
  terminal.resize(80, 24);
  ASSERT_TRUE(terminal.waitUntil([](const TerminalScreen& screen) {
    return screen.rowText(1) == "INPUT LEVEL" && screen.rowText(2) == "? 12";
  })) << terminal.screen().text();
}

TEST(TerminalRepaint, CtrlLClearsForeignTextAndIsThenAKeyLikeAnyOther) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitUntil(showsMainMenu)) << terminal.screen().text();
  terminal.writeToTerminal("\x1b[3;5HWALL MESSAGE FROM ROOT\x1b[20;1Hmore noise");
  ASSERT_TRUE(terminal.waitForText("WALL MESSAGE FROM ROOT"));
  terminal.sendKey("C-l");
  ASSERT_TRUE(terminal.waitUntil([](const TerminalScreen& screen) {
    return showsMainMenu(screen) && screen.rowText(3) == "1) ABILITY SCORE" && screen.rowText(20) == "";
  })) << terminal.screen().text();
  EXPECT_FALSE(terminal.screen().cursorVisible);
  EXPECT_FALSE(terminal.bellRang()) << "at a menu Ctrl+L is no choice, and silent";

  // In a line entry Ctrl+L repaints and then rings the bell, as a key that
  // means nothing there; the typed text stays.
  terminal.sendText("3");
  ASSERT_TRUE(terminal.waitForText("INPUT LEVEL"));
  terminal.sendText("7");
  ASSERT_TRUE(terminal.waitForText("? 7"));
  terminal.writeToTerminal("\x1b[10;1Hnoise");
  ASSERT_TRUE(terminal.waitForText("noise"));
  terminal.sendKey("C-l");
  EXPECT_TRUE(bellRings(terminal));
  ASSERT_TRUE(terminal.waitUntil([](const TerminalScreen& screen) { return screen.rowText(10).empty(); }));
  const TerminalScreen screen = terminal.screen();
  EXPECT_EQ(screen.rowText(1), "INPUT LEVEL");
  EXPECT_EQ(screen.rowText(2), "? 7");
  EXPECT_TRUE(screen.cursorVisible);
  EXPECT_EQ(screen.cursorColumn, 4);
}

TEST(CharactersOutsideCp437, RingTheBellInALineEntryAndChangeNothing) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitForText("WHICH:"));
  terminal.sendText("5");
  ASSERT_TRUE(terminal.waitForText("INPUT NAME OF CHARACTER"));
  EXPECT_FALSE(terminal.bellRang());
  terminal.sendText("A\u20ac");  // the euro sign
  EXPECT_TRUE(bellRings(terminal));
  terminal.sendText("\U0001F600\u4e2d" "B\u00e9");  // an emoji, a CJK character, then two that CP437 has
  ASSERT_TRUE(terminal.waitForText("? AB\u00e9")) << terminal.screen().text();
  EXPECT_EQ(terminal.screen().cursorColumn, 6);
}

TEST(SlowLink, KeysWhoseBytesArriveFarApartAreKept) {
  // As over a slow remote link: the gaps between the bytes of one key are
  // what is tested here, so they are real pauses.
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitForText("WHICH:"));
  terminal.sendText("5");
  ASSERT_TRUE(terminal.waitForText("INPUT NAME OF CHARACTER"));
  terminal.sendText("ab");
  ASSERT_TRUE(terminal.waitForText("? ab"));
  terminal.sendBytes("\x1b[");  // Left, cut after its first two bytes
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  terminal.sendBytes("D\xc3");  // then e acute, cut after its first byte
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  terminal.sendBytes("\xa9");
  // Left went back one; e acute replaced the b.
  ASSERT_TRUE(terminal.waitForText("? a\u00e9")) << terminal.screen().text();
  EXPECT_EQ(terminal.screen().rowText(2), "? a\u00e9");
  EXPECT_EQ(terminal.screen().cursorColumn, 5);
}

TEST(DumbTerminal, IsRefusedOnStandardErrorBeforeItIsTouched) {
  TmuxOptions options;
  options.environment = {"TERM=dumb"};
  TmuxTerminal terminal(options);
  EXPECT_EQ(terminal.waitForExit(), 1);
  const TerminalScreen screen = terminal.screen();
  EXPECT_EQ(screen.rowText(1), dumbRefusal);
  for (int row = 2; row <= screen.rows; ++row) EXPECT_EQ(screen.rowText(row), "") << "row " << row;
  EXPECT_TRUE(screen.cursorVisible);
  EXPECT_EQ(terminal.terminalSettingsAfter(), terminal.terminalSettingsBefore());
}

TEST(DumbTerminal, ScriptedRunsDoNotCareWhatTermSays) {
  // No terminal at all.
  ProcessOptions environment;
  environment.environment = {"TERM=dumb"};
  ProcessRun run = runWithoutTerminal("8x", environment);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardError, "");

  // Keys and output redirected with a dumb terminal about: the run goes on
  // as a scripted run and leaves that terminal alone.
  TemporaryDirectory files;
  writeBytes(files.path() + "/keys", "98x");
  TmuxOptions options;
  options.environment = {"TERM=dumb"};
  options.standardInput = files.path() + "/keys";
  options.standardOutput = files.path() + "/out";
  TmuxTerminal terminal(options);
  EXPECT_EQ(terminal.waitForExit(), 0);
  EXPECT_EQ(readBytes(options.standardOutput), "");
  EXPECT_EQ(terminal.screen().text(), std::string(25, '\n'));
}

// A locale of the test's own, so that none needs to be installed.
std::string makeLatin1Locale(const std::string& directory) {
  ProcessRun made = runProcess({"localedef", "-i", "en_US", "-f", "ISO-8859-1", directory + "/en_US.ISO-8859-1"});
  EXPECT_EQ(made.status, 0) << made.standardError;
  return "en_US.ISO-8859-1";
}

TEST(EightBitLocale, TheTerminalGetsLatin1AndTypedLatin1IsStoredAsCp437) {
  TemporaryDirectory locales;
  TemporaryDirectory recording;
  const std::string locale = makeLatin1Locale(locales.path());
  TmuxOptions options;
  const std::string suppressions = std::string(QUARTOK_SOURCE_DIR) + "/testing/lsan.supp";
  options.environment = {"LOCPATH=" + locales.path(), "LC_ALL=", "LC_CTYPE=", "LANG=" + locale,
                         "LSAN_OPTIONS=suppressions=" + suppressions};
  TmuxTerminal terminal(options);
  // A saved character whose name holds e acute, a box line and an alpha
  // (CP437 0x82, 0xC4, 0xE0); Latin-1 has only the first.
  std::string grim = tavinFile();
  grim.replace(0, 5, "Gr\x82m\xc4\xe0");
  writeBytes(terminal.directory() + "/GRIM.PLR", grim);
  ASSERT_TRUE(terminal.waitForText("WHICH:"));
  const std::string output = recording.path() + "/output";
  terminal.recordOutput(output);

  // The name typed in Latin-1 (e acute is 0xE9), shown on the sheet, saved.
  terminal.sendText("5");
  ASSERT_TRUE(terminal.waitForText("INPUT NAME OF CHARACTER"));
  terminal.sendBytes("G\xe9rald\r");
  ASSERT_TRUE(terminal.waitForText("THIS IS YOUR CHARARTER"));
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitForText("WHICH:"));
  terminal.sendText("71");
  ASSERT_TRUE(terminal.waitUntil(showsMainMenu));
  std::vector<std::string> saved;
  for (const auto& entry : std::filesystem::directory_iterator(terminal.directory())) {
    if (entry.path().filename() != "GRIM.PLR") saved.push_back(entry.path());
  }
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_TRUE(readBytes(saved[0]).starts_with("G\x82rald\r\n")) << "stored in code page 437";

  // The loaded name on the sheet: one byte a character, stand-ins for
  // what Latin-1 lacks.
  terminal.sendText("72");
  ASSERT_TRUE(terminal.waitForText("INPUT NAME OF PREVIOUS CHARACTER"));
  terminal.sendText("grim\r");
  ASSERT_TRUE(terminal.waitUntil(showsMainMenu));
  terminal.sendText("5");
  ASSERT_TRUE(terminal.waitForText("THIS IS YOUR CHARARTER"));
  ASSERT_TRUE(terminal.waitUntil([&](const TerminalScreen&) {
    return readBytes(output).find("Gr\xe9m-?") != std::string::npos;
  })) << readBytes(output);
  const std::string bytes = readBytes(output);
  EXPECT_NE(bytes.find("G\xe9rald"), std::string::npos) << "the typed name echoed in Latin-1";
  for (unsigned char byte : bytes) {
    EXPECT_TRUE(byte < 0x80 || byte == 0xe9) << "byte " << int{byte} << " is no Latin-1 character shown here";
  }
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitForText("WHICH:"));
  terminal.sendText("8x");
  EXPECT_EQ(terminal.waitForExit(), 0) << terminal.screen().text();
}

struct ClosedCase {
  const char* what;
  std::string redirections;
  std::string standardOutput;
};

class ClosedStandardStreams : public testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedStandardStreams, ReadAsUsedUpInputAndEndTheRun) {
  // The shell around the program keeps its own standard error open for the
  // status, so that a program that waits for ever times the test out.
  ProcessOptions options;
  options.newSession = true;
  options.timeout = std::chrono::milliseconds(10000);
  const std::string command = "\"$0\" " + GetParam().redirections + "; echo \"status $?\" >&2";
  ProcessRun run = runProcess({"sh", "-c", command, QUARTOK_BINARY}, options);
  EXPECT_FALSE(run.timedOut) << "waited for keys that can never come";
  EXPECT_EQ(run.standardError, "status 1\n");
  EXPECT_EQ(run.standardOutput, GetParam().standardOutput);
}

INSTANTIATE_TEST_SUITE_P(Closed, ClosedStandardStreams,
                         testing::Values(ClosedCase{"input", "<&-", inputPastEndReport},
                                         ClosedCase{"input_and_error", "<&- 2>&-", inputPastEndReport},
                                         ClosedCase{"all_three", "<&- >&- 2>&-", ""}),
                         [](const testing::TestParamInfo<ClosedCase>& test) { return std::string(test.param.what); });

TEST(ClosedStandardStreams, InputClosedInATerminalEndsWithTheReport) {
  TemporaryDirectory scripts;
  const std::string script = scripts.path() + "/closed-input";
  writeBytes(script, std::string("#!/bin/sh\nexec '") + QUARTOK_BINARY + "' <&-\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  TmuxOptions options;
  options.program = script;
  TmuxTerminal terminal(options);
  EXPECT_EQ(terminal.waitForExit(), 1);
  EXPECT_TRUE(terminal.screen().text().find("Input past end of file") != std::string::npos) << terminal.screen().text();
  EXPECT_EQ(terminal.terminalSettingsAfter(), terminal.terminalSettingsBefore());
}

}  // namespace

// The program under a limit on open descriptors (`ulimit -n`), in a
// terminal. The sanitizers' runtime needs descriptors of its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitizedBuild = true;
#else
constexpr bool sanitizedBuild = false;
#endif

TmuxOptions withDescriptorLimit(const TemporaryDirectory& scripts, int limit) {
  const std::string script = scripts.path() + "/limited";
  writeBytes(script, "#!/bin/sh\nulimit -n " + std::to_string(limit) + "\nexec '" + QUARTOK_BINARY + "'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  TmuxOptions options;
  options.program = script;
  return options;
}

// Standard input, output and error, the wake-up pipe and the terminal: with
// one descriptor less the run ends before it touches the terminal.
TEST(FewDescriptors, OneTooFewEndsAtOnceWithTheTerminalAsItWas) {
  if (sanitizedBuild) GTEST_SKIP() << "the sanitizers' runtime needs file descriptors of its own";
  TemporaryDirectory scripts;
  TmuxTerminal terminal(withDescriptorLimit(scripts, 5));
  EXPECT_EQ(terminal.waitForExit(std::chrono::milliseconds(5000)), 1) << terminal.screen().text();
  const TerminalScreen screen = terminal.screen();
  EXPECT_EQ(screen.rowText(1), "quartok: Too many files");
  for (int row = 2; row <= screen.rows; ++row) EXPECT_EQ(screen.rowText(row), "") << "row " << row;
  EXPECT_EQ(terminal.terminalSettingsAfter(), terminal.terminalSettingsBefore());
}

// Just enough: a resize is noticed, and after a stop and continue from
// outside the keys are answered again.
TEST(FewDescriptors, JustEnoughNoticesResizesAndStops) {
  if (sanitizedBuild) GTEST_SKIP() << "the sanitizers' runtime needs file descriptors of its own";
  TemporaryDirectory scripts;
  TmuxTerminal terminal(withDescriptorLimit(scripts, 6));
  ASSERT_TRUE(terminal.waitUntil(showsMainMenu)) << terminal.screen().text();
  terminal.resize(60, 20);
  ASSERT_TRUE(terminal.waitForText(smallNotice)) << terminal.screen().text();
  terminal.resize(80, 25);
  ASSERT_TRUE(terminal.waitUntil(showsMainMenu)) << terminal.screen().text();
  terminal.sendSignal(SIGTSTP);
  ASSERT_TRUE(terminal.waitForProgramState('T'));
  terminal.sendSignal(SIGCONT);
  // Raw mode is back once the screen is drawn again, with the cursor hidden.
  ASSERT_TRUE(terminal.waitUntil([](const TerminalScreen& screen) { return !screen.cursorVisible; }));
  terminal.sendText("3");
  EXPECT_TRUE(terminal.waitForText("INPUT LEVEL")) << terminal.screen().text();
}

// The program under an address-space limit (`ulimit -v`, in KB).
TmuxOptions withMemoryLimit(const TemporaryDirectory& scripts, int kilobytes) {
  const std::string script = scripts.path() + "/limited-" + std::to_string(kilobytes);
  writeBytes(script, "#!/bin/sh\nulimit -v " + std::to_string(kilobytes) + "\nexec '" + QUARTOK_BINARY + "'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  TmuxOptions options;
  options.program = script;
  options.directory = scripts.path();
  return options;
}

bool showsReport(const TerminalScreen& screen) {
  return screen.text().find("Hit any key to return to system") != std::string::npos;
}

// Limits from too little for the loader up to enough for the menu, in
// small steps: memory that runs out before the terminal is set up ends
// with a plain message; once the menu is there, a load of a field larger
// than the memory left ends through the report "Overflow". No run aborts,
// and the terminal is always given back.
TEST(MemoryLimit, MemoryRunningOutEndsPlainlyOrThroughTheReport) {
  if (sanitizedBuild) GTEST_SKIP() << "the sanitizers' runtime cannot run under an address-space limit";
  TemporaryDirectory scripts;
  writeBytes(scripts / "HUGE.PLR", std::string(4 << 20, 'A'));
  // Coarse steps while the loader refuses, then back one and fine steps.
  int kilobytes = 1024;
  for (;; kilobytes += 256) {
    ASSERT_LT(kilobytes, 65536) << "the loader never starts the program";
    TmuxTerminal terminal(withMemoryLimit(scripts, kilobytes));
    if (terminal.waitForExit(std::chrono::milliseconds(300)) != 127) break;
  }
  int plainEnds = 0;
  int reports = 0;
  int firstStarted = 0;
  for (kilobytes -= 256; reports < 10; kilobytes += 10) {
    ASSERT_LT(kilobytes, 65536) << "no limit lets the program reach its menu";
    SCOPED_TRACE(kilobytes);
    TmuxTerminal terminal(withMemoryLimit(scripts, kilobytes));
    std::optional<int> status;
    ASSERT_TRUE(terminal.waitUntil([&](const TerminalScreen& screen) {
      status = terminal.waitForExit(std::chrono::milliseconds(0));
      return status.has_value() || showsMainMenu(screen) || showsReport(screen);
    })) << terminal.screen().text();
    if (status) {
      if (*status == 127) continue;  // the dynamic loader's own refusal, before the program runs
      if (firstStarted == 0) firstStarted = kilobytes;
      EXPECT_EQ(*status, 1) << terminal.screen().text();
      EXPECT_EQ(terminal.screen().rowText(1), "quartok: not enough memory to start") << terminal.screen().text();
      EXPECT_EQ(terminal.terminalSettingsAfter(), terminal.terminalSettingsBefore());
      ++plainEnds;
      continue;
    }
    if (firstStarted == 0) firstStarted = kilobytes;
    if (showsReport(terminal.screen())) {
      // Memory ran out before the menu, once the terminal was set up.
      EXPECT_TRUE(terminal.waitForText("Overflow in module QUARTOK  at address 1000:0030")) << terminal.screen().text();
    } else {
      terminal.sendText("72HUGE\r");
      ASSERT_TRUE(terminal.waitUntil(showsReport)) << terminal.screen().text();
      EXPECT_TRUE(terminal.waitForText("Overflow in module QUARTOK  at address 7000:0070")) << terminal.screen().text();
    }
    ASSERT_TRUE(terminal.waitForKeyWait());
    terminal.sendText("x");
    EXPECT_EQ(terminal.waitForExit(), 1);
    EXPECT_EQ(terminal.terminalSettingsAfter(), terminal.terminalSettingsBefore());
    ++reports;
  }
  std::cout << "from " << firstStarted << " KB: " << plainEnds << " plain ends, then " << reports << " reports\n";
}
