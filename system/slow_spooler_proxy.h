// A proxy in front of a print spooler that holds each of the spooler's
// answers for a while before passing it on, as a busy print server or a
// slow link would: requests go through at once; each answer (an interim
// "100 Continue" counts as one) is read whole from the spooler, held, then
// sent, one after another on each connection.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SlowSpoolerProxy {
 public:
  // Listens on the socket `socketPath`, and connects each of its clients
  // to the spooler's socket `spoolerPath`.
  SlowSpoolerProxy(const std::string& socketPath, const std::string& spoolerPath, std::chrono::milliseconds hold);
  SlowSpoolerProxy(const SlowSpoolerProxy&) = delete;
  SlowSpoolerProxy& operator=(const SlowSpoolerProxy&) = delete;
  ~SlowSpoolerProxy();

  bool listening() const { return listening_; }
  // The answers passed on so far.
  int answers() const { return answers_; }

 private:
  void acceptConnections();
  void passRequests(int client, int spooler);
  void passAnswers(int spooler, int client);

  std::string spoolerPath_;
  std::chrono::milliseconds hold_;
  int listener_ = -1;
  bool listening_ = false;
  std::atomic<bool> stopping_{false};
  std::atomic<int> answers_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::condition_variable held_;  // woken when the proxy stops
  std::vector<std::thread> passing_;
  std::vector<int> sockets_;
};
