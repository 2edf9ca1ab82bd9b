// The printed sheet against a real print spooler: a private cupsd whose
// default queue writes each job to a file.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "shell/fatal_error.h"
#include "system/private_print_spooler.h"
#include "testing/expected_screens.h"
#include "testing/run_process.h"
#include "testing/temporary_directory.h"

namespace {

const std::string startUpSheet = printedBytes(startUpSheetLines);

std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// Main menu 6, Enter at the closing prompt, then quit with any key.
const std::string printStartUpSheetAndQuit = "6\r8x";

class PrinterSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!spooler.start()) GTEST_SKIP() << "no private print spooler: " << spooler.whyNot;
  }

  ProgramRun runQuartok(const std::string& keys) {
    return runProgram(keys, spooler.clientEnvironment(), spooler.scratch());
  }

  PrivatePrintSpooler spooler;
};

TEST_F(PrinterSystemTest, StartUpSheetLandsInTheDefaultQueueUnchanged) {
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  ProgramRun run = runQuartok(printStartUpSheetAndQuit);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  ASSERT_TRUE(spooler.waitUntilIdle());
  EXPECT_EQ(spooler.lastJob("sheet"), startUpSheet);
  EXPECT_EQ(spooler.completedJobs(), 1);
}

// A loaded name of 80 code page 437 characters fills its line exactly (the
// automatic line end, then the sheet's own) and reaches the queue as UTF-8;
// a race of 76 characters does not fit after "RACE ".
TEST_F(PrinterSystemTest, LoadedCharacterPrintsItsCodePage437NameAsUtf8) {
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  std::string name = "\x90MILE " + std::string(74, '\xC4');
  std::string race(76, 'R');
  std::string file = name + "\r\n 18 \r\n 9 \r\n 10 \r\n 13 \r\n 17 \r\n 8 \r\n 22 \r\nCHAIN MAIL\r\nLONGSWORD\r\n" +
                     race + "\r\nFIGHTER\r\n 5 \r\n 50 \r\n 3 \r\n";
  {
    std::ofstream out(spooler.scratch() + "/EMILE.PLR", std::ios::binary);
    out << file;
  }
  // Load and save menu, load, the file's name; then print and quit.
  ProgramRun run = runQuartok("72EMILE\r6\r8x");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  ASSERT_TRUE(spooler.waitUntilIdle());
  // HERO's sheet under another name and race: the name line, the line end
  // that follows a full line, the race after "RACE " on a line of its own.
  const std::vector<std::string> heroFromClass(heroSheetLines.begin() + 2, heroSheetLines.end());
  EXPECT_EQ(spooler.lastJob("sheet"), "\u00C9MILE " + repeated("\u2500", 74) + "\r\n\r\nRACE \r\n" + race + "\r\n" +
                                          printedBytes(heroFromClass));
}

TEST_F(PrinterSystemTest, TwoSheetsInOneRunAreTwoJobs) {
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  ProgramRun run = runQuartok("6\r6\r8x");
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  ASSERT_TRUE(spooler.waitUntilIdle());
  EXPECT_EQ(spooler.completedJobs(), 2);
  EXPECT_EQ(spooler.lastJob("sheet"), startUpSheet);
}

// A paused queue is no failure: the job waits in it, as spooled jobs do.
TEST_F(PrinterSystemTest, PausedQueueKeepsTheSheetUntilResumed) {
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  ASSERT_TRUE(spooler.pause("sheet"));
  ProgramRun run = runQuartok(printStartUpSheetAndQuit);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(spooler.pendingJobs(), 1);
  EXPECT_EQ(spooler.lastJob("sheet"), "(none)");
  ASSERT_TRUE(spooler.resume("sheet"));
  ASSERT_TRUE(spooler.waitUntilIdle());
  EXPECT_EQ(spooler.lastJob("sheet"), startUpSheet);
}

// A warning or report about the device lets the sheet print.
TEST_F(PrinterSystemTest, WarningsDoNotStopTheSheet) {
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  ASSERT_TRUE(spooler.setStateReasons("sheet", "media-low-warning,offline-report"));
  ProgramRun run = runQuartok(printStartUpSheetAndQuit);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  ASSERT_TRUE(spooler.waitUntilIdle());
  EXPECT_EQ(spooler.lastJob("sheet"), startUpSheet);
}

enum class Setup {
  noDefaultQueue,
  rejectingQueue,
  outOfPaper,
  paperJam,
  tonerEmpty,
  offline,
  spoolerStopped,
  spoolerFrozen,
  anotherUserOnly,
};

struct FailureCase {
  const char* name;
  Setup setup;
  const char* message;
  const char* address = "6000:0010";  // the printer's open
};

class PrinterFailureSystemTest : public PrinterSystemTest, public testing::WithParamInterface<FailureCase> {};

// Each failure ends the run before any byte is sent, with its report on the
// redirected standard output and status 1, and leaves no job behind. A
// spooler that has stopped answering ends it within its time limit, not
// after minutes; a queue that wants a password gets none and refuses the
// job (the library asks nobody).
TEST_P(PrinterFailureSystemTest, EndsTheRunWithItsMessage) {
  const FailureCase& failure = GetParam();
  ASSERT_TRUE(spooler.addQueue("sheet", failure.setup != Setup::noDefaultQueue));
  switch (failure.setup) {
    case Setup::noDefaultQueue:
      break;
    case Setup::rejectingQueue:
      ASSERT_TRUE(spooler.rejectJobs("sheet"));
      break;
    case Setup::outOfPaper:
      ASSERT_TRUE(spooler.setStateReasons("sheet", "media-empty-error"));
      break;
    case Setup::paperJam:
      ASSERT_TRUE(spooler.setStateReasons("sheet", "media-jam-error"));
      break;
    case Setup::tonerEmpty:
      ASSERT_TRUE(spooler.setStateReasons("sheet", "toner-empty-error"));
      break;
    case Setup::offline:
      ASSERT_TRUE(spooler.setStateReasons("sheet", "offline-error"));
      break;
    case Setup::spoolerStopped:
      spooler.stop();
      break;
    case Setup::spoolerFrozen:
      spooler.freeze();
      break;
    case Setup::anotherUserOnly:
      ASSERT_TRUE(spooler.requireAnotherUser("sheet"));
      break;
  }
  ProgramRun run = runQuartok(printStartUpSheetAndQuit);
  spooler.thaw();
  EXPECT_EQ(run.exitStatus, fatalExitStatus);
  EXPECT_EQ(run.output, redirectedReport(failure.message, failure.address));
  if (failure.setup != Setup::spoolerStopped) {
    EXPECT_EQ(spooler.pendingJobs(), 0);
    EXPECT_EQ(spooler.completedJobs(), 0);
  }
  EXPECT_EQ(spooler.lastJob("sheet"), "(none)");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PrinterFailureSystemTest,
    testing::Values(FailureCase{"NoDefaultQueue", Setup::noDefaultQueue, "Device unavailable"},
                    FailureCase{"RejectingQueue", Setup::rejectingQueue, "Device unavailable"},
                    FailureCase{"OutOfPaper", Setup::outOfPaper, "Out of paper"},
                    FailureCase{"PaperJam", Setup::paperJam, "Device fault"},
                    FailureCase{"TonerEmpty", Setup::tonerEmpty, "Device I/O error"},
                    FailureCase{"Offline", Setup::offline, "Device timeout"},
                    FailureCase{"SpoolerStopped", Setup::spoolerStopped, "Device unavailable"},
                    FailureCase{"SpoolerFrozen", Setup::spoolerFrozen, "Device timeout"},
                    FailureCase{"AnotherUserOnly", Setup::anotherUserOnly, "Permission denied",
                                "6000:0030"}),
    [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// The file the dynamic linker loads for the spooler's client library.
std::string clientLibraryFile() {
  void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return {};
  link_map* map = nullptr;
  std::string file;
  char real[PATH_MAX];
  if (dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && realpath(map->l_name, real) != nullptr) file = real;
  dlclose(library);
  return file;
}

// The program run in a mount namespace of its own in which the client
// library's file reads as empty: the dynamic linker cannot load it there,
// and nothing outside the namespace sees a change.
TEST_F(PrinterSystemTest, WithoutItsClientLibraryTheSpoolerIsUnavailable) {
  std::string library = clientLibraryFile();
  ASSERT_FALSE(library.empty()) << dlerror();
  if (runProcess({"unshare", "--mount", "true"}).status != 0) GTEST_SKIP() << "unshare --mount is not allowed here";
  ASSERT_TRUE(spooler.addQueue("sheet", true));
  ProgramRun run = runProgram({"unshare", "--mount", "--", "sh", "-c", "mount --bind /dev/null \"$1\" && exec \"$2\"",
                               "hide-library", library, QUARTOK_BINARY},
                              printStartUpSheetAndQuit, spooler.clientEnvironment(), spooler.scratch());
  EXPECT_EQ(run.exitStatus, fatalExitStatus);
  EXPECT_EQ(run.output, redirectedReport("Device unavailable", "6000:0010"));
  EXPECT_EQ(spooler.pendingJobs(), 0);
  EXPECT_EQ(spooler.lastJob("sheet"), "(none)");
}

// A spooler that takes the connection and never answers: the kernel
// completes connections to a listening socket that nobody accepts. For
// TCP, a full accept queue makes the connection itself wait.
class SilentSpoolerTest : public testing::TestWithParam<const char*> {
 protected:
  void TearDown() override {
    for (int fd : sockets) close(fd);
  }

  std::string silentLocalSocket() {
    std::string path = directory / "silent.sock";
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockets.push_back(fd);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) return {};
    return path;
  }

  std::string silentFullTcpPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockets.push_back(fd);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 0) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return {};
    }
    // One connection fills the queue of a backlog of 0.
    int filler = socket(AF_INET, SOCK_STREAM, 0);
    sockets.push_back(filler);
    if (connect(filler, reinterpret_cast<sockaddr*>(&address), length) != 0) return {};
    return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  }

  TemporaryDirectory directory;
  std::vector<int> sockets;
};

TEST_P(SilentSpoolerTest, EndsTheRunWithDeviceTimeout) {
  std::string server = std::string(GetParam()) == "LocalSocket" ? silentLocalSocket() : silentFullTcpPort();
  ASSERT_FALSE(server.empty()) << std::strerror(errno);
  ProgramRun run =
      runProgram(printStartUpSheetAndQuit, spoolerClientEnvironment(server, directory.path()), directory.path());
  EXPECT_EQ(run.exitStatus, fatalExitStatus);
  EXPECT_EQ(run.output, redirectedReport("Device timeout", "6000:0010"));
}

INSTANTIATE_TEST_SUITE_P(Servers, SilentSpoolerTest, testing::Values("LocalSocket", "FullTcpQueue"),
                         [](const testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
