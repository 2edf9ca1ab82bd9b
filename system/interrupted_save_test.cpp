// The real program stopped by a signal in the middle of a save (through a
// temporary file, and in place), and loading
// a file too large for the memory it may use: the old file stays as it was,
// no temporary file is left, and the run ends as it should.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "system/file_system_testing.h"
#include "testing/run_process.h"
#include "testing/temporary_directory.h"
#include "testing/test_files.h"

namespace {

// The pid of the quartok process whose working directory is `directory`.
pid_t programIn(const std::string& directory) {
  DIR* processes = opendir("/proc");
  pid_t found = 0;
  while (dirent* entry = readdir(processes)) {
    pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    char link[4096];
    std::string base = "/proc/" + std::string(entry->d_name);
    ssize_t length = readlink((base + "/exe").c_str(), link, sizeof link - 1);
    if (length <= 0 || std::string(link, static_cast<std::size_t>(length)).find("/quartok") == std::string::npos) {
      continue;
    }
    length = readlink((base + "/cwd").c_str(), link, sizeof link - 1);
    if (length > 0 && std::string(link, static_cast<std::size_t>(length)) == directory) found = pid;
  }
  closedir(processes);
  return found;
}

// Whether a temporary file with bytes in it is there: the save is past its
// first write, so held in the fsync that follows.
bool hasWrittenTemporaryFile(const std::string& directory) {
  for (const std::string& name : directoryEntries(directory)) {
    if (name.rfind(".QUARTOK-", 0) != 0) continue;
    std::string path = directory;
    path.append("/").append(name);
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && status.st_size > 0) return true;
  }
  return false;
}

// strace holds every fsync for a second, so the signal is sure to arrive
// while the temporary file is complete and not yet renamed.
TEST(InterruptedSaveTest, ASignalDuringASaveLeavesNoTemporaryFile) {
  if (runProcess({"strace", "-V"}).status != 0) GTEST_SKIP() << "strace is not installed";
  for (int signalNumber : {SIGTERM, SIGHUP}) {
    TemporaryDirectory place;
    writeBytes(place / "TAVIN.PLR", tavinFile());
    std::thread killer([&] {
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!hasWrittenTemporaryFile(place.path()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (pid_t pid = programIn(place.path())) kill(pid, signalNumber);
    });
    ProcessOptions options;
    options.workingDirectory = place.path();
    options.newSession = true;
    // Load TAVIN, rename him and save; the save is held in its fsync.
    options.input = "72TAVIN\r71";
    ProcessRun run = runProcess({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=fsync:delay_enter=1000000",
                                 QUARTOK_BINARY},
                                options);
    killer.join();
    EXPECT_EQ(run.status, 128 + signalNumber) << run.standardOutput << run.standardError;
    EXPECT_EQ(directoryEntries(place.path()), std::set<std::string>{"TAVIN.PLR"}) << signalNumber;
    EXPECT_EQ(readBytes(place / "TAVIN.PLR"), tavinFile());
  }
}

// A file that may be written in a directory that may not is saved in
// place. strace holds every write and cut for a moment, and the signal is
// sent as soon as the file differs from the old one: it is acted on only
// once the file is whole again, so the file is the new one, complete.
TEST(InterruptedSaveTest, ASignalDuringASaveInPlaceLeavesAWholeFile) {
  if (geteuid() != 0) GTEST_SKIP() << "giving the file to another user needs root";
  if (runProcess({"strace", "-V"}).status != 0) GTEST_SKIP() << "strace is not installed";
  // Longer than the new file, so the save ends by cutting it.
  const std::string old = tavinFile() + std::string(300, 'X') + "\r\n";
  for (int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(signalNumber);
    TemporaryDirectory place;
    writeBytes(place / "TAVIN.PLR", old);
    chmod((place / "TAVIN.PLR").c_str(), 0666);
    giveToNobody(place / "TAVIN.PLR");
    chmod(place.path().c_str(), 0755);  // nobody may not create files here
    std::thread killer([&] {
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (readBytes(place / "TAVIN.PLR") == old && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (pid_t pid = programIn(place.path())) kill(pid, signalNumber);
    });
    ProcessOptions options;
    options.workingDirectory = place.path();
    options.newSession = true;
    options.prepare = becomeNobody;
    options.input = "72TAVIN\r71";  // load TAVIN and save him
    ProcessRun run = runProcess({"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                 "inject=write,pwrite64,ftruncate:delay_exit=300000", programForNobody()},
                                options);
    killer.join();
    EXPECT_EQ(run.status, 128 + signalNumber) << run.standardOutput << run.standardError;
    EXPECT_EQ(readBytes(place / "TAVIN.PLR"), tavinFile());
    EXPECT_EQ(directoryEntries(place.path()), std::set<std::string>{"TAVIN.PLR"});
  }
}

// Under a memory limit a 100 MB text field cannot be held: the load ends
// with a report and status 1 instead of an abort.
TEST(InterruptedSaveTest, AFieldTooLargeForTheMemoryLimitEndsWithAReport) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
  TemporaryDirectory place;
  {
    std::ofstream huge(place / "HUGE.PLR", std::ios::binary);
    std::string block(1 << 20, 'A');
    for (int i = 0; i < 100; ++i) huge << block;
  }
  ProcessOptions options;
  options.workingDirectory = place.path();
  options.newSession = true;
  options.input = "72HUGE\r";
  ProcessRun run = runProcess({"sh", "-c", "ulimit -v 200000 && exec \"$0\"", QUARTOK_BINARY}, options);
  EXPECT_EQ(run.status, 1) << run.standardError;
  // Held in one copy the field fits; then the file has no second field.
  const bool fits = run.standardOutput == "\r\nInput past end of file in module QUARTOK  at address 7000:0090\r\n";
  const bool tooLarge = run.standardOutput == "\r\nOverflow in module QUARTOK  at address 7000:0070\r\n";
  EXPECT_TRUE(fits || tooLarge) << run.standardOutput;
  EXPECT_EQ(run.standardError, "");
}

}  // namespace
