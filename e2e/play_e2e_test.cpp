// ./play, the player's command: it builds in its checkout and runs the
// program in the directory it was started from. The checkout here is a
// stand-in holding the real script, whose build step only copies the
// program already built, so that the test needs no second build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/tmux_terminal.h"
#include "testing/run_process.h"
#include "testing/test_files.h"

namespace {

// Sets up a small checkout in one temporary directory and starts its play script from another, so
// that the tests can tell which of the two a character is saved in. SetUp runs before each test
// with fresh directories, so nothing has been built when a test first calls play(). The dependency
// script it writes just succeeds, and the CMake target copies QUARTOK_BINARY into the build
// directory.
class PlayScript : public testing::Test {
 protected:
  TemporaryDirectory checkout;
  TemporaryDirectory caller;

  void SetUp() override {
    namespace fs = std::filesystem;
    fs::copy_file(std::string(QUARTOK_SOURCE_DIR) + "/play", checkout.path() + "/play");
    fs::create_directory(checkout.path() + "/scripts");
    writeBytes(checkout.path() + "/scripts/install-deps.sh", "#!/bin/sh\nexit 0\n");
    // The execute permission lets the script be run as a command.
    fs::permissions(checkout.path() + "/scripts/install-deps.sh", fs::perms::owner_all);
    writeBytes(checkout.path() + "/CMakeLists.txt",
               "cmake_minimum_required(VERSION 3.25)\n"
               "project(stand_in NONE)\n"
               "option(QUARTOK_TESTS \"\" ON)\n"
               "option(QUARTOK_BENCHMARKS \"\" ON)\n"
               "add_custom_target(quartok COMMAND ${CMAKE_COMMAND} -E copy " QUARTOK_BINARY " ${CMAKE_BINARY_DIR}/quartok)\n");
  }

  std::string play() const { return checkout.path() + "/play"; }
};

TEST_F(PlayScript, SaysItIsBuildingTheFirstTimeOnly) {
  ProcessOptions options;
  options.workingDirectory = caller.path();
  options.newSession = true;
  options.input = "8x";
  ProcessRun first = runProcess({play()}, options);
  EXPECT_EQ(first.status, 0) << first.standardError;
  EXPECT_NE(first.standardError.find("building QUARTOK...\n"), std::string::npos) << first.standardError;
  // The same checkout is used again, so the build of the first run is still there and the message
  // must not return.
  ProcessRun second = runProcess({play()}, options);
  EXPECT_EQ(second.status, 0) << second.standardError;
  EXPECT_EQ(second.standardError.find("building QUARTOK..."), std::string::npos) << second.standardError;
}

TEST_F(PlayScript, RunFromAnotherDirectorySavesThere) {
  TmuxOptions options;
  options.program = play();
  options.directory = caller.path();
  TmuxTerminal terminal(options);
  // The build comes before the menu on this first start, hence the wait of up to a minute.
  ASSERT_TRUE(terminal.waitForText("WHICH:", std::chrono::milliseconds(60000))) << terminal.screen().text();
  terminal.sendText("5");
  ASSERT_TRUE(terminal.waitForText("INPUT NAME OF CHARACTER"));
  terminal.sendText("TAVIN\r");
  ASSERT_TRUE(terminal.waitForText("THIS IS YOUR CHARARTER"));
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitForText("WHICH:"));
  terminal.sendText("71");
  // The whole row is compared because the load and save menu also contains "MAIN MENU", in its
  // line "3) RETURN TO MAIN MENU".
  ASSERT_TRUE(terminal.waitUntil([](const TerminalScreen& screen) { return screen.rowText(1) == "MAIN MENU"; }));
  terminal.sendText("8x");
  EXPECT_EQ(terminal.waitForExit(), 0);
  EXPECT_EQ(directoryEntries(caller.path()), std::set<std::string>{"TAVIN.PLR"});
  EXPECT_FALSE(std::filesystem::exists(checkout.path() + "/TAVIN.PLR"));
}

}  // namespace
