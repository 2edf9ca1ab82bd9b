#include "terminal/spooler_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "testing/temporary_directory.h"

namespace {

using namespace std::chrono_literals;

// A client that does in the process what each case asks of one operation,
// and keeps the bytes of a finished job in a file, since its memory is
// the process's own.
enum class Behaviour { works, hangs, fails, crashes, eatsMemory, slowRequests, requestsWithoutEnd };

constexpr auto deadline = 300ms;
// Each of these requests takes two thirds of its deadline.
constexpr auto slowRequest = 200ms;
constexpr int mostRequests = 3;

void makeSlowRequest() {
  spoolerRequestBegins();
  std::this_thread::sleep_for(slowRequest);
}

struct ScriptedClient final : PrintSpooler {
  Behaviour onOpen = Behaviour::works;
  Behaviour onWrite = Behaviour::works;
  std::string jobFile;
  std::string bytes;

  static Failure act(Behaviour behaviour) {
    switch (behaviour) {
      case Behaviour::works: return std::nullopt;
      case Behaviour::hangs:
        for (;;) pause();
      case Behaviour::fails: return FatalError::outOfPaper;
      case Behaviour::crashes: std::abort();
      case Behaviour::eatsMemory: {
        std::vector<std::string> answer;
        for (;;) answer.emplace_back(1 << 20, 'x');
      }
      case Behaviour::slowRequests:
        for (int request = 0; request < mostRequests; ++request) makeSlowRequest();
        return std::nullopt;
      case Behaviour::requestsWithoutEnd:
        for (;;) makeSlowRequest();
    }
    return std::nullopt;
  }
  Failure open() override { return act(onOpen); }
  Failure startJob() override { return std::nullopt; }
  Failure writeByte(unsigned char byte) override {
    bytes += static_cast<char>(byte);
    return act(onWrite);
  }
  Failure finishJob() override {
    std::ofstream(jobFile, std::ios::binary) << bytes;
    return std::nullopt;
  }
  void cancelJob() override {}
  void close() override {}
};

// An open of a client that behaves so, and how long it took.
struct TimedOpen {
  Failure failure;
  std::chrono::steady_clock::duration took;
};

TimedOpen openWith(Behaviour onOpen, std::chrono::milliseconds requestDeadline, int most = 1) {
  ScriptedClient client;
  client.onOpen = onOpen;
  SpoolerProcess spooler(client, requestDeadline, nullptr, most);
  const auto start = std::chrono::steady_clock::now();
  const Failure failure = spooler.open();
  const auto took = std::chrono::steady_clock::now() - start;
  // Once an operation has failed, the next ones fail at once.
  if (failure) {
    EXPECT_EQ(spooler.startJob(), FatalError::deviceUnavailable);
  }
  spooler.cancelJob();
  spooler.close();
  return {failure, took};
}

TEST(SpoolerProcess, OperationsReachTheClientAndItsFailuresComeBack) {
  TemporaryDirectory directory;
  ScriptedClient client;
  client.jobFile = directory.path() + "/job";
  SpoolerProcess spooler(client, deadline);
  ASSERT_EQ(spooler.open(), std::nullopt);
  ASSERT_EQ(spooler.startJob(), std::nullopt);
  for (unsigned char byte : std::string("A\0\xff\r\n", 5)) ASSERT_EQ(spooler.writeByte(byte), std::nullopt);
  ASSERT_EQ(spooler.finishJob(), std::nullopt);
  spooler.close();
  std::ifstream job(client.jobFile, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(job), {}), std::string("A\0\xff\r\n", 5));

  client.onWrite = Behaviour::fails;
  ASSERT_EQ(spooler.open(), std::nullopt);
  EXPECT_EQ(spooler.writeByte('A'), FatalError::outOfPaper);
  spooler.close();
}

// Whatever holds the client, the operation ends by its deadline with a
// report, and the next operations fail at once instead of waiting again.
TEST(SpoolerProcess, AClientThatHangsCrashesOrOverflowsEndsTheOperationWithAReport) {
  // A client that ends by itself gets a long deadline, so that filling its
  // memory on a busy machine is not taken for a hang.
  struct Case {
    const char* what;
    Behaviour onOpen;
    FatalError failure;
    std::chrono::milliseconds deadline;
  } cases[] = {
      {"hangs", Behaviour::hangs, FatalError::deviceTimeout, deadline},
      {"crashes", Behaviour::crashes, FatalError::deviceIoError, 20s},
#if !defined(__SANITIZE_ADDRESS__)  // no memory limit for the process there
      {"runs out of its memory", Behaviour::eatsMemory, FatalError::deviceIoError, 20s},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TimedOpen open = openWith(c.onOpen, c.deadline);
    EXPECT_EQ(open.failure, c.failure);
    // Generous: this is a deadline, not a speed.
    EXPECT_LT(open.took, c.deadline + 5s);
  }
}

// Each request the client says it begins has a deadline of its own, so an
// operation of several slow requests works; one that goes on asking ends
// when its most requests' deadlines together have passed, not before.
TEST(SpoolerProcess, EachRequestHasADeadlineOfItsOwnUpToTheMostRequests) {
  struct Case {
    const char* what;
    Behaviour onOpen;
    Failure failure;
    std::chrono::milliseconds atLeast;
  } cases[] = {
      {"slow requests, each in time", Behaviour::slowRequests, std::nullopt, mostRequests * slowRequest},
      {"requests without end", Behaviour::requestsWithoutEnd, FatalError::deviceTimeout, mostRequests * deadline},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TimedOpen open = openWith(c.onOpen, deadline, mostRequests);
    EXPECT_EQ(open.failure, c.failure);
    EXPECT_GE(open.took, c.atLeast);
    // Generous: this is a deadline, not a speed.
    EXPECT_LT(open.took, mostRequests * deadline + 5s);
  }
}

TEST(SpoolerProcess, APrepareStepThatFailsStartsNoProcess) {
  ScriptedClient client;
  SpoolerProcess spooler(client, deadline, [] { return Failure(FatalError::deviceUnavailable); });
  EXPECT_EQ(spooler.open(), FatalError::deviceUnavailable);
  EXPECT_EQ(spooler.writeByte('A'), FatalError::deviceUnavailable);
}

}  // namespace
