/*
 * Checks that results come back in time and that one stalled call closes the worker for good.
 */
#include "windows_tables/spooler_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

TEST(SpoolerWorker, GivesEachCallsResult) {
  SpoolerWorker worker(std::chrono::milliseconds(5000));
  EXPECT_EQ(worker.run([] { return 0u; }), 0u);
  EXPECT_EQ(worker.run([] { return 5u; }), 5u);
  EXPECT_FALSE(worker.stalled());
}

// A call that never ends in time stops the worker: no later call is made.
TEST(SpoolerWorker, ACallPastTheLimitGivesNothingAndNoFurtherCallIsMade) {
  // Holds the first call blocked until the test lets it go.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> laterCalls{0};
  {
    SpoolerWorker worker(std::chrono::milliseconds(50));
    EXPECT_EQ(worker.run([released] {
      released.wait();
      return 0u;
    }), std::nullopt);
    EXPECT_TRUE(worker.stalled());
    EXPECT_EQ(worker.run([&laterCalls] {
      ++laterCalls;
      return 0u;
    }), std::nullopt);
  }
  // Set only after the worker is destroyed: a destructor that joined the stalled thread would hang
  // before this line.
  release.set_value();
  EXPECT_EQ(laterCalls, 0);
}

}  // namespace
