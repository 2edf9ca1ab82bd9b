/*
 * Runs calls one at a time on a thread started by the first of them. run posts the call and waits
 * for the result, serve takes it and posts the result back, and both share one mutex and one
 * condition variable. After a timeout, run returns nothing at once.
 */
#include "windows/spooler_worker.h"

SpoolerWorker::~SpoolerWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  // A thread still inside a stalled call is left to the end of the process.
  if (thread_.joinable()) {
    if (stalled_) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }
}

std::optional<std::uint32_t> SpoolerWorker::run(std::function<std::uint32_t()> call) {
  if (stalled_) return std::nullopt;
  if (!thread_.joinable()) thread_ = std::thread([this] { serve(); });
  std::unique_lock<std::mutex> lock(mutex_);
  call_ = std::move(call);
  // An old result left here would end the wait before the new call has run.
  result_.reset();
  changed_.notify_all();
  if (!changed_.wait_for(lock, limit_, [this] { return result_.has_value(); })) {
    stalled_ = true;
    return std::nullopt;
  }
  return result_;
}

void SpoolerWorker::serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || call_ != nullptr; });
    if (ending_) return;
    std::function<std::uint32_t()> call = std::move(call_);
    call_ = nullptr;
    // The lock is released during the call because wait_for has to take it again before it can
    // return at the limit.
    lock.unlock();
    const std::uint32_t result = call();
    lock.lock();
    result_ = result;
    changed_.notify_all();
  }
}
