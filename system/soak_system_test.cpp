// The soak: one long scripted session of the real program, tens of
// thousands of keys through every menu and screen with saves and loads
// along the way. Every file it leaves must hold what the keys put there,
// the last save exactly the character built, and the same session ten
// times as long must need no more memory.
#include <fcntl.h>
#include <signal.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "system/file_system_testing.h"
#include "system/private_print_spooler.h"
#include "system/soak_session.h"
#include "testing/memcheck.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr unsigned seed = 20240607;
constexpr int shortActions = 1000;
constexpr int longActions = 10 * shortActions;
// With the address layout fixed, equal runs peak within some 150 KB of
// each other; one lost 24-byte block per menu key adds about 1 MB to the
// longer run.
constexpr long memoryMarginKilobytes = 384;

struct SessionRun {
  int status = -1;  // -1: killed after the time limit
  long peakKilobytes = 0;
  std::string standardOutput;
  std::string standardError;
};

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  result.reserve(strings.size() + 1);
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// Runs the program in `directory` with `keys` read from a file (so that
// no pipe limits their number), no terminal, and `environment`; measures
// its peak resident memory. A fork of its own rather than runProcess: the
// peak of a posix_spawn child counts the test process it was spawned from.
SessionRun runSession(const std::string& directory, const std::string& keys, std::vector<std::string> environment) {
  TemporaryDirectory streams;
  writeBytes(streams / "keys", keys);
  std::vector<std::string> arguments = {QUARTOK_BINARY};
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(environment);
  const std::string input = streams / "keys";
  const std::string output = streams / "stdout";
  const std::string errors = streams / "stderr";

  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    // Only async-signal-safe calls until exec. The same address layout
    // every run keeps the peak memory of equal runs equal.
    personality(ADDR_NO_RANDOMIZE);
    setsid();
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    if (chdir(directory.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }

  SessionRun run;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = wait4(child, &status, WNOHANG, &usage);
    if (done == child) break;
    if (done < 0) return run;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
      return run;
    }
    std::this_thread::sleep_for(2ms);
  }
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.status = 128 + WTERMSIG(status);
  run.peakKilobytes = usage.ru_maxrss;
  run.standardOutput = readBytes(output);
  run.standardError = readBytes(errors);
  return run;
}

std::vector<std::string> ownEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  return environment;
}

class SoakSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    printing = spooler.start() && spooler.addQueue("sheet", true);
    if (!printing) std::cout << "[   NOTE   ] printing left out, no private print spooler: " << spooler.whyNot << "\n";
  }

  // Runs the session in a fresh directory holding its prepared files and
  // checks everything it left; the peak memory of the run.
  long runAndCheck(const SoakSession& session) {
    EXPECT_TRUE(session.character.known()) << "the session must end with every field typed or loaded";
    TemporaryDirectory directory;
    for (const auto& [name, bytes] : session.preparedFiles()) writeBytes(directory / name, bytes);
    const int jobsBefore = printing ? spooler.completedJobs() : 0;
    if (printing) spooler.forgetLastJob("sheet");

    SessionRun run = runSession(directory.path(), session.keys, printing ? spooler.clientEnvironment() : ownEnvironment());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.standardError, "");

    std::set<std::string> expectedFiles;
    for (const auto& [name, character] : session.files) {
      expectedFiles.insert(name);
      EXPECT_EQ(fileMismatch(character, readBytes(directory / name)), "") << name;
    }
    EXPECT_EQ(directoryEntries(directory.path()), expectedFiles);
    EXPECT_EQ(readBytes(directory / session.lastSave), characterFileBytes(session.character)) << session.lastSave;

    if (printing) {
      EXPECT_TRUE(spooler.waitUntilIdle());
      EXPECT_EQ(spooler.completedJobs() - jobsBefore, session.prints);
      EXPECT_EQ(spooler.lastJob("sheet"), session.lastPrintedSheet);
    }
    std::cout << "[   SOAK   ] " << session.keys.size() << " keys, " << session.saves << " saves, " << session.loads
              << " loads, " << session.prints << " prints: peak memory " << run.peakKilobytes << " KB\n";
    return run.peakKilobytes;
  }

  PrivatePrintSpooler spooler;
  bool printing = false;
};

// The expected bytes are computed by the test itself; they must agree with
// the golden file for the one character both describe.
TEST(SoakExpectations, FileBytesOfTavinAreTheGoldenFile) {
  SoakSession session(seed, {.actions = 0});
  EXPECT_EQ(session.preparedFiles().at("TAVIN.PLR"), tavinFile());
}

TEST_F(SoakSystemTest, ALongSessionEndsWithTheCharacterItBuiltInConstantMemory) {
  const SoakSession shortSession(seed, {.actions = shortActions, .printing = printing});
  const SoakSession longSession(seed, {.actions = longActions, .printing = printing, .warnings = true});
  EXPECT_GT(shortSession.keys.size(), 5000u);
  EXPECT_GT(longSession.saves, 100);
  EXPECT_GT(longSession.loads, 100);

  const long shortPeak = runAndCheck(shortSession);
  const long longPeak = runAndCheck(longSession);
  // In the sanitizer build memory is the sanitizer's shadow and its
  // quarantine of freed blocks; LeakSanitizer checks leaks there instead,
  // failing the exit status above.
  if (!builtWithAddressSanitizer) {
    EXPECT_LE(longPeak, shortPeak + memoryMarginKilobytes);
  }
}

}  // namespace
