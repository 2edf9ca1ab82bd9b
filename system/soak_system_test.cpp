// The soak: one long scripted session of the real program, tens of
// thousands of keys through every menu and screen with saves and loads
// along the way. Every file it leaves must hold what the keys put there,
// the last save exactly the character built, and the same session ten
// times as long must need no more memory.
#include <sys/personality.h>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "system/file_system_testing.h"
#include "system/private_print_spooler.h"
#include "system/soak_session.h"
#include "testing/expected_screens.h"
#include "testing/memcheck.h"
#include "testing/run_process.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr unsigned seed = 20240607;
constexpr int shortActions = 1000;
constexpr int longActions = 10 * shortActions;
// With the address layout fixed, equal runs peak within some 250 KB of
// each other, more on a loaded machine (the spooler's client library,
// loaded at the first print, maps its pages as they are touched); one lost
// 24-byte block per menu key adds about 1 MB to the longer run.
constexpr long memoryMarginKilobytes = 640;

// Runs the program in `directory` with `keys` on standard input, no
// terminal, and `environment` alone; its peak resident memory is measured.
ProcessRun runSession(const std::string& directory, const std::string& keys, std::vector<std::string> environment) {
  ProcessOptions options;
  options.input = keys;
  options.workingDirectory = directory;
  options.environment = std::move(environment);
  options.environmentOnly = true;
  options.newSession = true;
  // The same address layout every run keeps the peak memory of equal runs equal.
  options.prepare = [] { personality(ADDR_NO_RANDOMIZE); };
  options.timeout = 60s;
  return runProcess({QUARTOK_BINARY}, options);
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

    ProcessRun run = runSession(directory.path(), session.keys, printing ? spooler.clientEnvironment() : ownEnvironment());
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
// the golden file and the expected sheet for the one character they describe.
TEST(SoakExpectations, FileBytesOfTavinAreTheGoldenFile) {
  SoakSession session(seed, {.actions = 0});
  EXPECT_EQ(session.preparedFiles().at("TAVIN.PLR"), tavinFile());
}

TEST(SoakExpectations, PrintedSheetOfTavinIsTheExpectedOne) {
  auto w = Whole::exactly;
  const SoakCharacter tavin = {"TAVIN", w(18), w(12), w(9), w(15), w(16), w(8), w(27), "CHAIN MAIL",
                               "LONGSWORD", "HALF-ELF", "RANGER", w(5), w(76), w(3)};
  EXPECT_EQ(printedSheetOf(tavin), printedBytes(tavinSheetLines));
}

TEST_F(SoakSystemTest, ALongSessionEndsWithTheCharacterItBuilt) {
  const SoakSession shortSession(seed, {.actions = shortActions, .printing = printing});
  const SoakSession longSession(seed, {.actions = longActions, .printing = printing, .warnings = true});
  EXPECT_GT(shortSession.keys.size(), 5000u);
  EXPECT_GT(longSession.saves, 100);
  EXPECT_GT(longSession.loads, 100);
  runAndCheck(shortSession);
  runAndCheck(longSession);
}

TEST_F(SoakSystemTest, TenTimesTheSessionNeedsNoMoreMemory) {
  // In the sanitizer build memory is the sanitizer's shadow and its
  // quarantine of freed blocks; LeakSanitizer checks leaks there instead,
  // failing the exit status of the session above.
  if (builtWithAddressSanitizer) GTEST_SKIP() << "the sanitizers' memory hides the program's own";
  const long shortPeak = runAndCheck(SoakSession(seed, {.actions = shortActions, .printing = printing}));
  const long longPeak =
      runAndCheck(SoakSession(seed, {.actions = longActions, .printing = printing, .warnings = true}));
  EXPECT_LE(longPeak, shortPeak + memoryMarginKilobytes);
}

}  // namespace
