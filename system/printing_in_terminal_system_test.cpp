// Printing from the real program in a real terminal (tmux) against the
// private print spooler: the spooler's client library loaded only by the
// first sheet, no question of the library on the screen, and a spooler
// that stops answering between two sheets.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "e2e/tmux_terminal.h"
#include "shell/call_sites.h"
#include "shell/fatal_error.h"
#include "system/private_print_spooler.h"
#include "testing/test_files.h"

namespace {

// Longer than the spooler's time limit, with room for a loaded machine.
constexpr std::chrono::seconds beyondTheTimeLimit{30};

bool mapsClientLibrary(int pid) {
  return readBytes("/proc/" + std::to_string(pid) + "/maps").find("/libcups.so") != std::string::npos;
}

class PrintingInTerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!spooler.start()) GTEST_SKIP() << "no private print spooler: " << spooler.whyNot;
    ASSERT_TRUE(spooler.addQueue("sheet", true));
  }

  TmuxTerminal& startProgram() {
    TmuxOptions options;
    options.directory = spooler.scratch();
    options.environment = {"CUPS_SERVER=" + spooler.socketPath(), "HOME=" + spooler.home()};
    terminal.emplace(options);
    return *terminal;
  }

  // The report line of a printer failure, then the wait for a key, which
  // any key ends with status 1 (keys typed during the report's short
  // delay are discarded, so keep typing).
  void expectReportAndEnd(FatalError error, CallSite site) {
    ASSERT_TRUE(terminal->waitForText("Hit any key to return to system", beyondTheTimeLimit));
    std::string screen = terminal->screen().text();
    EXPECT_NE(screen.find(reportLine(error, site)), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Password"), std::string::npos) << screen;
    std::optional<int> status;
    for (int attempt = 0; attempt < 20 && !status; ++attempt) {
      terminal->sendText("x");
      status = terminal->waitForExit(std::chrono::milliseconds(500));
    }
    EXPECT_EQ(status, fatalExitStatus);
  }

  PrivatePrintSpooler spooler;
  std::optional<TmuxTerminal> terminal;
};

TEST_F(PrintingInTerminal, TheSpoolerLibraryIsLoadedByTheFirstSheetOnly) {
  TmuxTerminal& program = startProgram();
  ASSERT_TRUE(program.waitForText("WHICH:"));
  int pid = program.programPid();
  EXPECT_FALSE(mapsClientLibrary(pid));
  program.sendText("6");
  ASSERT_TRUE(program.waitForText("TO RETURN TO MAIN MENU, PRESS RETURN"));
  EXPECT_TRUE(mapsClientLibrary(pid));
  program.sendKey("Enter");
  program.sendText("8x");
  EXPECT_EQ(program.waitForExit(), 0);
  ASSERT_TRUE(spooler.waitUntilIdle());
  EXPECT_EQ(spooler.completedJobs(), 1);
}

// The library's own question ("Password for root on localhost?") would
// wait on the terminal for ever.
TEST_F(PrintingInTerminal, AQueueForAnotherUserIsRefusedWithoutAskingForAPassword) {
  ASSERT_TRUE(spooler.requireAnotherUser("sheet"));
  TmuxTerminal& program = startProgram();
  ASSERT_TRUE(program.waitForText("WHICH:"));
  program.sendText("6");
  expectReportAndEnd(FatalError::permissionDenied, callSites::printerJobStart);
  EXPECT_EQ(spooler.lastJob("sheet"), "(none)");
}

TEST_F(PrintingInTerminal, ASpoolerThatStopsAnsweringBetweenTwoSheetsIsADeviceTimeout) {
  TmuxTerminal& program = startProgram();
  ASSERT_TRUE(program.waitForText("WHICH:"));
  program.sendText("6");
  ASSERT_TRUE(program.waitForText("TO RETURN TO MAIN MENU, PRESS RETURN"));
  spooler.freeze();
  program.sendKey("Enter");
  ASSERT_TRUE(program.waitForText("WHICH:"));
  program.sendText("6");
  expectReportAndEnd(FatalError::deviceTimeout, callSites::printerJobStart);
  spooler.thaw();
}

// Keys typed while the program waits for a slow spooler are read once it
// answers: here Enter at the closing prompt, then quit.
TEST_F(PrintingInTerminal, KeysTypedWhileTheSpoolerIsSlowStayQueued) {
  TmuxTerminal& program = startProgram();
  ASSERT_TRUE(program.waitForText("WHICH:"));
  int pid = program.programPid();
  spooler.freeze();
  program.sendText("6");
  // The library is loaded at the first printed byte: the program now waits
  // for the frozen spooler.
  ASSERT_TRUE(program.waitUntil([pid](const TerminalScreen&) { return mapsClientLibrary(pid); }));
  program.sendKey("Enter");
  program.sendText("8x");
  spooler.thaw();
  EXPECT_EQ(program.waitForExit(beyondTheTimeLimit), 0);
  ASSERT_TRUE(spooler.waitUntilIdle());
  EXPECT_EQ(spooler.completedJobs(), 1);
}

}  // namespace
