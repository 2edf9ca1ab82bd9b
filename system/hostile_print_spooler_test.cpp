// The spooler client against spoolers that never finish an answer: one
// that sends a byte every half second, a chunked answer without end, a
// declared length of 100 GB; the print must end within the time the
// README gives ("about 5 seconds") with "Device timeout", and leave no
// connection open; in the real program, with the report on the screen.
// And against spoolers whose every answer cannot be read (a header line
// too long, no answer, no HTTP), which make the client library connect
// again at once, for ever: the print ends at once with "Device
// unavailable", after a few connections. Each is a socket served by this
// test; one replaces a private spooler between two jobs. And a private
// spooler behind a proxy that holds each of its answers: one that answers
// every request in time prints, one that holds an answer past a
// request's deadline ends the print with "Device timeout".
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_terminal.h"
#include "shell/call_sites.h"
#include "shell/fatal_error.h"
#include "system/private_print_spooler.h"
#include "system/slow_spooler_proxy.h"
#include "terminal/cups_print_spooler.h"
#include "testing/expected_screens.h"
#include "testing/temporary_directory.h"

namespace {

using namespace std::chrono_literals;

enum class Answer { drip, endlessChunks, hugeLength, longHeaderLine, none, notHttp, okWithoutIpp };

// Whether the spooler answers at once and closes the connection.
bool answersAtOnce(Answer answer) { return answer >= Answer::longHeaderLine; }

// An IPP answer's start (version 2.0, status OK, request 1), then one
// attribute over and over: an answer that parses, as long as it lasts.
const std::string ippStart("\x02\x00\x00\x00\x00\x00\x00\x01\x01", 9);
const std::string ippAttribute = std::string("\x47\x00\x12", 3) + "attributes-charset" + std::string("\x00\x05", 2) + "utf-8";

class HostileSpooler {
 public:
  HostileSpooler(const std::string& socketPath, Answer answer) : answer_(answer) {
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    listening_ = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener_, 64) == 0;
    if (listening_) acceptor_ = std::thread([this] { acceptConnections(); });
  }

  ~HostileSpooler() {
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& answering : answering_) answering.join();
    close(listener_);
  }

  bool listening() const { return listening_; }
  int connections() const { return connections_; }
  // Connections whose client has not yet gone.
  int open() const { return open_; }

 private:
  void acceptConnections() {
    for (;;) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      ++connections_;
      ++open_;
      // An unreadable answer comes at once and the connection ends; the
      // others go on, each connection on a thread of its own.
      if (answersAtOnce(answer_)) {
        answer(client);
        continue;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      answering_.emplace_back([this, client] { answer(client); });
    }
  }

  bool sendAll(int client, const std::string& bytes) {
    return !stopping_ && send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }

  void answer(int client) {
    // The request's header, whatever follows it.
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    std::string attributes;
    for (int i = 0; i < 1000; ++i) attributes += ippAttribute;
    switch (answer_) {
      case Answer::drip: {
        const std::string whole = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 1000000\r\n\r\n" + ippStart + attributes;
        for (char byte : whole) {
          if (!sendAll(client, std::string(1, byte))) break;
          std::this_thread::sleep_for(500ms);
        }
        break;
      }
      case Answer::endlessChunks: {
        if (!sendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nTransfer-Encoding: chunked\r\n\r\n")) break;
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", ippStart.size());
        if (!sendAll(client, size + ippStart + "\r\n")) break;
        std::snprintf(size, sizeof size, "%zx\r\n", attributes.size());
        while (sendAll(client, size + attributes + "\r\n")) {
        }
        break;
      }
      case Answer::hugeLength:
        if (!sendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 100000000000\r\n\r\n" + ippStart)) break;
        while (sendAll(client, attributes)) {
        }
        break;
      case Answer::longHeaderLine:
        sendAll(client, "HTTP/1.1 200 OK\r\nX-Padding: " + std::string(100000, 'a') + "\r\n\r\n");
        break;
      case Answer::none:
        break;
      case Answer::notHttp:
        sendAll(client, "SSH-2.0-OpenSSH_9.2\r\n\r\n");
        break;
      case Answer::okWithoutIpp:
        sendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5\r\n\r\nhello");
        break;
    }
    // Until the client goes (a send fails once it has).
    while (!stopping_ && !answersAtOnce(answer_) && recv(client, buffer, sizeof buffer, 0) > 0) {
    }
    close(client);
    --open_;
  }

  Answer answer_;
  int listener_ = -1;
  bool listening_ = false;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> open_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> answering_;
};

// The README's "about 5 seconds", with room for a loaded machine.
constexpr auto readmeTimeLimit = 5500ms;
// The client library alone tries again without end (about 100,000
// connections within the deadline); a few tries are the program's own.
constexpr int mostConnections = 3;
// Far below the deadline: no waiting at all, with room for a loaded machine.
constexpr auto atOnce = 2000ms;

// An answer that keeps the client waiting ends the print by the deadline;
// one that cannot be read ends it at once, after a few connections.
struct HostileCase {
  const char* name;
  Answer answer;
  FatalError failure;
  std::chrono::milliseconds within;
  bool fewTries;  // whether the connections are counted
};

class HostilePrintSpooler : public testing::TestWithParam<HostileCase> {};

// Points the client at the hostile spooler for the time of a test.
class HostileSpoolerChosen {
 public:
  explicit HostileSpoolerChosen(const TemporaryDirectory& directory) {
    setenv("CUPS_SERVER", (directory / "cups.sock").c_str(), 1);
    setenv("HOME", directory.path().c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
  }
  ~HostileSpoolerChosen() { unsetenv("CUPS_SERVER"); }
};

// A sheet's whole print, as the program makes it: the first failure.
Failure printASheet(PrintSpooler& spooler) {
  Failure failure = spooler.open();
  if (!failure) failure = spooler.startJob();
  for (char byte : std::string("SHEET\r\n")) {
    if (!failure) failure = spooler.writeByte(static_cast<unsigned char>(byte));
  }
  if (!failure) failure = spooler.finishJob();
  spooler.cancelJob();
  spooler.close();
  return failure;
}

long milliseconds(std::chrono::steady_clock::duration duration) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

void expectNoConnectionLeftOpen(const HostileSpooler& hostile) {
  for (int wait = 0; wait < 100 && hostile.open() > 0; ++wait) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(hostile.open(), 0) << "connections still open after the print ended";
}

TEST_P(HostilePrintSpooler, ThePrintEndsInTimeWithItsReport) {
  const HostileCase& c = GetParam();
  TemporaryDirectory directory;
  HostileSpooler hostile(directory / "cups.sock", c.answer);
  ASSERT_TRUE(hostile.listening());
  HostileSpoolerChosen chosen(directory);

  const auto start = std::chrono::steady_clock::now();
  const Failure failure = printASheet(cupsPrintSpooler());
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(failure, c.failure);
  EXPECT_LT(took, c.within) << milliseconds(took) << " ms";
  EXPECT_GE(hostile.connections(), 1);
  if (c.fewTries) {
    EXPECT_LE(hostile.connections(), mostConnections);
  }
  expectNoConnectionLeftOpen(hostile);
}

constexpr auto timeout = FatalError::deviceTimeout;
constexpr auto unavailable = FatalError::deviceUnavailable;
INSTANTIATE_TEST_SUITE_P(
    Answers, HostilePrintSpooler,
    testing::Values(HostileCase{"OneByteEveryHalfSecond", Answer::drip, timeout, readmeTimeLimit, false},
                    HostileCase{"ChunkedWithoutEnd", Answer::endlessChunks, timeout, readmeTimeLimit, false},
                    HostileCase{"DeclaredLengthOf100GB", Answer::hugeLength, timeout, readmeTimeLimit, false},
                    HostileCase{"OverLongHeaderLines", Answer::longHeaderLine, unavailable, atOnce, true},
                    HostileCase{"ClosedWithoutAnAnswer", Answer::none, unavailable, atOnce, true},
                    HostileCase{"NotHttp", Answer::notHttp, unavailable, atOnce, true},
                    HostileCase{"HttpOkWithoutIpp", Answer::okWithoutIpp, unavailable, atOnce, true}),
    [](const testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.name); });

// A spooler that answered the queue's lookup and the first job, replaced
// before the next job by one whose answers cannot be read: the job's look
// at the queue fails at once, as a connection that breaks does.
TEST(UnreadablePrintSpoolerBetweenJobs, TheNextJobFailsAtOnceAfterAFewTries) {
  PrivatePrintSpooler real;
  if (!real.start()) GTEST_SKIP() << "no private print spooler: " << real.whyNot;
  ASSERT_TRUE(real.addQueue("sheet", true));
  setenv("CUPS_SERVER", real.socketPath().c_str(), 1);
  setenv("HOME", real.home().c_str(), 1);
  unsetenv("LPDEST");
  unsetenv("PRINTER");
  PrintSpooler& spooler = cupsPrintSpooler();
  ASSERT_EQ(spooler.open(), Failure());
  ASSERT_EQ(spooler.startJob(), Failure());
  ASSERT_EQ(spooler.writeByte('A'), Failure());
  ASSERT_EQ(spooler.finishJob(), Failure());

  real.stop();
  HostileSpooler hostile(real.socketPath(), Answer::longHeaderLine);
  ASSERT_TRUE(hostile.listening());
  const auto start = std::chrono::steady_clock::now();
  const Failure failure = spooler.startJob();
  const auto took = std::chrono::steady_clock::now() - start;
  spooler.cancelJob();
  spooler.close();
  unsetenv("CUPS_SERVER");

  EXPECT_EQ(failure, FatalError::deviceIoError);
  EXPECT_LT(took, atOnce) << milliseconds(took) << " ms";
  EXPECT_GE(hostile.connections(), 1);
  EXPECT_LE(hostile.connections(), mostConnections);
  expectNoConnectionLeftOpen(hostile);
}

// The same in the real program: 6) PRINT CHARACTER shows the report in
// time (an answer that never ends) or at once (header lines too long to
// read), and a key ends the run.
TEST(HostilePrintSpoolerInTerminal, ThePrintEndsInTimeWithTheReport) {
  const HostileCase cases[] = {
      // The screen is looked at every few milliseconds: a little room.
      {"an answer that never ends", Answer::endlessChunks, timeout, readmeTimeLimit + 500ms, false},
      {"header lines too long to read", Answer::longHeaderLine, unavailable, atOnce, true},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory home;
    HostileSpooler hostile(home / "cups.sock", c.answer);
    ASSERT_TRUE(hostile.listening());
    TmuxOptions options;
    options.environment = {"CUPS_SERVER=" + (home / "cups.sock"), "HOME=" + home.path()};
    TmuxTerminal program(options);
    ASSERT_TRUE(program.waitForText("WHICH:"));
    const auto start = std::chrono::steady_clock::now();
    program.sendText("6");
    ASSERT_TRUE(program.waitForText(reportLine(c.failure, callSites::printerOpen), 10s)) << program.screen().text();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, c.within) << milliseconds(took) << " ms";
    if (c.fewTries) {
      EXPECT_LE(hostile.connections(), mostConnections);
    }
    std::optional<int> status;
    for (int attempt = 0; attempt < 20 && !status; ++attempt) {
      program.sendText("x");
      status = program.waitForExit(500ms);
    }
    EXPECT_EQ(status, fatalExitStatus);
  }
}

// A busy print server: each answer 1.2 s late, so that opening the queue
// and starting the job each take longer than one request's deadline, and
// every request ends within its own.
constexpr auto busyServer = 1200ms;
// Past a request's deadline (4.5 s).
constexpr auto stuckServer = 5000ms;

// Points the client at the proxy in front of a private spooler.
struct SlowSpooler {
  PrivatePrintSpooler real;
  TemporaryDirectory directory;
  std::optional<SlowSpoolerProxy> proxy;

  bool start(std::chrono::milliseconds hold) {
    if (!real.start() || !real.addQueue("sheet", true)) return false;
    proxy.emplace(directory / "cups.sock", real.socketPath(), hold);
    return proxy->listening();
  }
  std::string socketPath() const { return directory / "cups.sock"; }
};

TEST(SlowPrintSpooler, AnswersInTimePrintTheSheetAndOneTooLateIsADeviceTimeout) {
  struct Case {
    const char* what;
    std::chrono::milliseconds hold;
    Failure failure;
    const char* job;
  } cases[] = {
      {"every answer 1.2 s late", busyServer, std::nullopt, "SHEET\r\n"},
      // Ends within the first request's deadline.
      {"every answer 5 s late", stuckServer, timeout, "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlowSpooler slow;
    if (!slow.start(c.hold)) GTEST_SKIP() << "no private print spooler: " << slow.real.whyNot;
    setenv("CUPS_SERVER", slow.socketPath().c_str(), 1);
    setenv("HOME", slow.real.home().c_str(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    const auto start = std::chrono::steady_clock::now();
    const Failure failure = printASheet(cupsPrintSpooler());
    const auto took = std::chrono::steady_clock::now() - start;
    unsetenv("CUPS_SERVER");

    EXPECT_EQ(failure, c.failure);
    if (c.failure) {
      EXPECT_LT(took, readmeTimeLimit) << milliseconds(took) << " ms";
    } else {
      EXPECT_GT(slow.proxy->answers(), 0);
    }
    ASSERT_TRUE(slow.real.waitUntilIdle());
    EXPECT_EQ(slow.real.lastJob("sheet"), c.job);
  }
}

// In the real program: 6) PRINT CHARACTER through a busy print server
// prints the sheet byte for byte, and the keys typed while it waits (Enter
// at the closing prompt, 8 and a key to quit) are read afterwards.
TEST(SlowPrintSpoolerInTerminal, TheSheetPrintsAndKeysTypedMeanwhileAreReadAfterwards) {
  SlowSpooler slow;
  if (!slow.start(busyServer)) GTEST_SKIP() << "no private print spooler: " << slow.real.whyNot;
  TmuxOptions options;
  options.directory = slow.real.scratch();
  options.environment = {"CUPS_SERVER=" + slow.socketPath(), "HOME=" + slow.real.home()};
  TmuxTerminal program(options);
  ASSERT_TRUE(program.waitForText("WHICH:"));
  program.sendText("6");
  program.sendKey("Enter");
  program.sendText("8x");
  EXPECT_EQ(program.waitForExit(60s), 0) << program.screen().text();
  ASSERT_TRUE(slow.real.waitUntilIdle());
  EXPECT_EQ(slow.real.lastJob("sheet"), printedBytes(startUpSheetLines));
  EXPECT_EQ(slow.real.completedJobs(), 1);
}

}  // namespace
