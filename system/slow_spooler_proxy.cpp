#include "system/slow_spooler_proxy.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

sockaddr_un socketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

bool sendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Reads from `socket` until `buffer` holds at least `size` bytes; false
// when the connection ends first.
bool fill(int socket, std::string& buffer, std::size_t size) {
  char bytes[65536];
  while (buffer.size() < size) {
    const ssize_t got = recv(socket, bytes, sizeof bytes, 0);
    if (got <= 0) return false;
    buffer.append(bytes, static_cast<std::size_t>(got));
  }
  return true;
}

// The position just after the first `pattern` at or after `from`, reading
// more as needed; npos when the connection ends first.
std::size_t readPast(int socket, std::string& buffer, std::size_t from, std::string_view pattern) {
  for (;;) {
    const std::size_t found = buffer.find(pattern, from);
    if (found != std::string::npos) return found + pattern.size();
    if (!fill(socket, buffer, buffer.size() + 1)) return std::string::npos;
  }
}

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The length of the whole answer at the start of `buffer` (its header, and
// its body as Content-Length or chunked transfer says), reading as much as
// it needs; npos when the connection ends before the answer does.
std::size_t answerLength(int socket, std::string& buffer) {
  std::size_t length = readPast(socket, buffer, 0, "\r\n\r\n");
  if (length == std::string::npos) return length;
  const std::string header = lowerCase(buffer.substr(0, length));
  const int status = header.size() > 12 ? std::atoi(header.c_str() + 9) : 0;
  if ((status >= 100 && status < 200) || status == 204 || status == 304) return length;
  if (header.find("\r\ntransfer-encoding: chunked") != std::string::npos) {
    for (;;) {
      const std::size_t lineEnd = readPast(socket, buffer, length, "\r\n");
      if (lineEnd == std::string::npos) return lineEnd;
      const std::size_t chunk = std::strtoul(buffer.c_str() + length, nullptr, 16);
      length = lineEnd;
      if (chunk == 0) return readPast(socket, buffer, length - 2, "\r\n\r\n");  // after any trailer lines
      if (!fill(socket, buffer, length + chunk + 2)) return std::string::npos;
      length += chunk + 2;
    }
  }
  const std::size_t field = header.find("\r\ncontent-length:");
  if (field == std::string::npos) return length;
  const std::size_t body = std::strtoul(header.c_str() + field + 17, nullptr, 10);
  return fill(socket, buffer, length + body) ? length + body : std::string::npos;
}

}  // namespace

SlowSpoolerProxy::SlowSpoolerProxy(const std::string& socketPath, const std::string& spoolerPath,
                                   std::chrono::milliseconds hold)
    : spoolerPath_(spoolerPath), hold_(hold) {
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = socketAddress(socketPath);
  listening_ = bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
               listen(listener_, 64) == 0;
  if (listening_) acceptor_ = std::thread([this] { acceptConnections(); });
}

SlowSpoolerProxy::~SlowSpoolerProxy() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    for (int socket : sockets_) shutdown(socket, SHUT_RDWR);
  }
  held_.notify_all();
  shutdown(listener_, SHUT_RDWR);
  if (acceptor_.joinable()) acceptor_.join();
  for (std::thread& passing : passing_) passing.join();
  for (int socket : sockets_) close(socket);
  close(listener_);
}

void SlowSpoolerProxy::acceptConnections() {
  for (;;) {
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    const int spooler = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = socketAddress(spoolerPath_);
    std::lock_guard<std::mutex> lock(mutex_);
    sockets_.push_back(client);
    sockets_.push_back(spooler);
    if (stopping_ || connect(spooler, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      shutdown(client, SHUT_RDWR);
      continue;
    }
    passing_.emplace_back([this, client, spooler] { passRequests(client, spooler); });
    passing_.emplace_back([this, client, spooler] { passAnswers(spooler, client); });
  }
}

// The client's bytes go to the spooler at once.
void SlowSpoolerProxy::passRequests(int client, int spooler) {
  char bytes[65536];
  for (;;) {
    const ssize_t got = recv(client, bytes, sizeof bytes, 0);
    if (got <= 0 || !sendAll(spooler, std::string_view(bytes, static_cast<std::size_t>(got)))) break;
  }
  shutdown(spooler, SHUT_WR);
}

// Each whole answer of the spooler is held, then sent on; what is left
// when the spooler closes the connection goes on after a hold as well.
void SlowSpoolerProxy::passAnswers(int spooler, int client) {
  std::string buffer;
  for (;;) {
    const std::size_t length = answerLength(spooler, buffer);
    if (length == std::string::npos && buffer.empty()) break;
    const std::size_t passed = length == std::string::npos ? buffer.size() : length;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (held_.wait_for(lock, hold_, [this] { return stopping_.load(); })) break;
    }
    if (!sendAll(client, std::string_view(buffer).substr(0, passed))) break;
    ++answers_;
    buffer.erase(0, passed);
    if (length == std::string::npos) break;
  }
  shutdown(client, SHUT_WR);
}
