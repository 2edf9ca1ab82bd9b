// A thread of its own for the spooler's calls, which can block for minutes
// on a printer that stopped answering: the caller waits at most a time
// limit for each and then gives up on the spooler for the rest of the run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class SpoolerWorker {
 public:
  explicit SpoolerWorker(std::chrono::milliseconds limit) : limit_(limit) {}
  ~SpoolerWorker();

  // The call's result (a Windows error code, 0 when it worked), or nothing
  // when it did not end in time. Once one call has not, no other is made.
  std::optional<std::uint32_t> run(std::function<std::uint32_t()> call);

  bool stalled() const { return stalled_; }

 private:
  std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<std::uint32_t()> call_;  // waiting for the thread
  std::optional<std::uint32_t> result_;  // the last call's, until the caller takes it
  std::thread thread_;
  bool stalled_ = false;
  bool ending_ = false;

  void serve();
};
