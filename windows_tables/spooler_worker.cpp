/*
 * Hands one call at a time to a single thread through State, whose mutex guards the call, the
 * result and the ending flag.
 */
#include "windows_tables/spooler_worker.h"

SpoolerWorker::~SpoolerWorker() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->ending = true;
  }
  state_->changed.notify_all();
  if (!thread_.joinable()) return;
  // A thread still inside a stalled call is left to end with the process.
  if (stalled_) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

std::optional<std::uint32_t> SpoolerWorker::run(std::function<std::uint32_t()> call) {
  if (stalled_) return std::nullopt;
  // Started by the first call; the thread holds its own share of State, so it can outlive the
  // worker.
  if (!thread_.joinable()) thread_ = std::thread(serve, state_);
  State& state = *state_;
  std::unique_lock<std::mutex> lock(state.mutex);
  state.call = std::move(call);
  // An old result left here would end the wait below at once.
  state.result.reset();
  state.changed.notify_all();
  if (!state.changed.wait_for(lock, limit_, [&state] { return state.result.has_value(); })) {
    stalled_ = true;
    return std::nullopt;
  }
  return state.result;
}

void SpoolerWorker::serve(std::shared_ptr<State> shared) {  // NOLINT(performance-unnecessary-value-param): the thread's own share
  State& state = *shared;
  std::unique_lock<std::mutex> lock(state.mutex);
  for (;;) {
    state.changed.wait(lock, [&state] { return state.ending || state.call != nullptr; });
    if (state.call == nullptr) return;  // ending, with no call waiting
    std::function<std::uint32_t()> call = std::move(state.call);
    state.call = nullptr;
    // Held during the call, the mutex would keep run() from returning at its time limit.
    lock.unlock();
    const std::uint32_t result = call();
    lock.lock();
    state.result = result;
    state.changed.notify_all();
    if (state.ending) return;
  }
}
