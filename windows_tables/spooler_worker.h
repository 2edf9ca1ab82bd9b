// A thread of its own for the spooler's calls, which can block for minutes
// on a printer that stopped answering: the caller waits at most a time
// limit for each and then gives up on the spooler for the rest of the run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class SpoolerWorker {
 public:
  explicit SpoolerWorker(std::chrono::milliseconds limit) : limit_(limit) {}
  ~SpoolerWorker();
  SpoolerWorker(const SpoolerWorker&) = delete;
  SpoolerWorker& operator=(const SpoolerWorker&) = delete;

  // The call's result (a Windows error code, 0 when it worked), or nothing
  // when it did not end in time. Once one call has not, no other is made.
  std::optional<std::uint32_t> run(std::function<std::uint32_t()> call);

  bool stalled() const { return stalled_; }

 private:
  // Shared with the thread, which may outlive the worker inside a stalled call.
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<std::uint32_t()> call;  // waiting for the thread
    std::optional<std::uint32_t> result;  // the last call's, until the caller takes it
    bool ending = false;
  };

  std::chrono::milliseconds limit_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::thread thread_;
  bool stalled_ = false;

  static void serve(std::shared_ptr<State> shared);
};
