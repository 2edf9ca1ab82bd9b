#include "terminal/spooler_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace {

// Each operation is one byte on the socket (a write adds the byte to
// write); its outcome comes back as one byte: 0 when it worked, else the
// failure's number plus one. Before it, the process sends one
// requestBegins byte for each request it makes.
constexpr char openOperation = 'o';
constexpr char startOperation = 's';
constexpr char writeOperation = 'w';
constexpr char finishOperation = 'f';
constexpr char cancelOperation = 'c';
constexpr char closeOperation = 'x';
constexpr unsigned char requestBegins = 0xff;

static_assert(static_cast<int>(FatalError::breakKey) + 1 < requestBegins, "an outcome byte is never requestBegins");

// The process's side of its socket; none outside the process.
int processSocket = -1;

// The memory the process may use: the client library and one queue's
// answers need a few megabytes; a spooler's endless answer stops here.
constexpr rlim_t memoryLimitBytes = 64 << 20;

unsigned char outcomeByte(Failure failure) { return failure ? static_cast<unsigned char>(static_cast<int>(*failure) + 1) : 0; }

bool readByte(int fd, unsigned char& byte) {
  for (;;) {
    ssize_t got = read(fd, &byte, 1);
    if (got == 1) return true;
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

// The process's own setup: it never takes the terminal's signals or
// bytes, holds none of the program's files, and ends with the program.
void becomeSpoolerProcess(int socket, pid_t program) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != program) _exit(0);
  for (int signal = 1; signal < NSIG; ++signal) std::signal(signal, SIG_DFL);
  for (int signal : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGPIPE, SIGXFSZ}) std::signal(signal, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (socket > 3) close_range(3, static_cast<unsigned>(socket - 1), 0);
  close_range(static_cast<unsigned>(socket + 1), ~0U, 0);
  const int nothing = ::open("/dev/null", O_RDWR);
  for (int standard = 0; standard <= 2 && nothing >= 0; ++standard) dup2(nothing, standard);
  if (nothing > 2) ::close(nothing);
#if !defined(__SANITIZE_ADDRESS__)
  // The sanitizers reserve far more address space than this.
  const rlimit memory{memoryLimitBytes, memoryLimitBytes};
  setrlimit(RLIMIT_DATA, &memory);
#endif
}

// Carries out the program's operations on `client` until close or until
// the program is gone.
[[noreturn]] void serve(PrintSpooler& client, int socket) {
  processSocket = socket;
  for (;;) {
    unsigned char operation = 0;
    if (!readByte(socket, operation)) _exit(0);
    Failure failure;
    switch (operation) {
      case openOperation: failure = client.open(); break;
      case startOperation: failure = client.startJob(); break;
      case writeOperation: {
        unsigned char byte = 0;
        if (!readByte(socket, byte)) _exit(0);
        failure = client.writeByte(byte);
        break;
      }
      case finishOperation: failure = client.finishJob(); break;
      case cancelOperation: client.cancelJob(); break;
      case closeOperation: client.close(); break;
      default: _exit(1);
    }
    const unsigned char outcome = outcomeByte(failure);
    if (send(socket, &outcome, 1, MSG_NOSIGNAL) != 1 || operation == closeOperation) _exit(0);
  }
}

}  // namespace

void spoolerRequestBegins() {
  // A program that is gone is seen at the next operation's read.
  if (processSocket >= 0) (void)send(processSocket, &requestBegins, 1, MSG_NOSIGNAL);
}

Failure SpoolerProcess::open() {
  end();
  if (prepare_ != nullptr) {
    if (Failure failure = prepare_()) return failure;
  }
  int sockets[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
    return errno == EMFILE || errno == ENFILE ? FatalError::tooManyFiles : FatalError::deviceUnavailable;
  }
  const pid_t program = getpid();
  const pid_t process = fork();
  if (process == 0) {
    ::close(sockets[0]);
    becomeSpoolerProcess(sockets[1], program);
    serve(client_, sockets[1]);
  }
  ::close(sockets[1]);
  if (process < 0) {
    ::close(sockets[0]);
    return FatalError::deviceUnavailable;
  }
  process_ = process;
  socket_ = sockets[0];
  return request(openOperation);
}

Failure SpoolerProcess::startJob() { return request(startOperation); }

Failure SpoolerProcess::writeByte(unsigned char byte) { return request(writeOperation, byte); }

Failure SpoolerProcess::finishJob() { return request(finishOperation); }

void SpoolerProcess::cancelJob() {
  if (process_ > 0) (void)request(cancelOperation);
}

void SpoolerProcess::close() {
  if (process_ > 0) (void)request(closeOperation);
  end();
}

Failure SpoolerProcess::request(char operation, unsigned char byte) {
  if (process_ <= 0) return FatalError::deviceUnavailable;
  const char message[2] = {operation, static_cast<char>(byte)};
  const std::size_t length = operation == writeOperation ? 2 : 1;
  if (send(socket_, message, length, MSG_NOSIGNAL) != static_cast<ssize_t>(length)) {
    end();
    return FatalError::deviceIoError;
  }
  const auto start = std::chrono::steady_clock::now();
  const auto latest = start + deadline_ * mostRequests_;
  auto deadline = start + deadline_;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      end();
      return FatalError::deviceTimeout;
    }
    pollfd answer{socket_, POLLIN, 0};
    const int ready = poll(&answer, 1, static_cast<int>(left.count()));
    if (ready <= 0) continue;  // interrupted by a signal, or the time is up
    unsigned char outcome = 0;
    const ssize_t got = recv(socket_, &outcome, 1, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got == 1 && outcome == requestBegins) {
      deadline = std::min(std::chrono::steady_clock::now() + deadline_, latest);
      continue;
    }
    if (got != 1 || outcome > static_cast<unsigned char>(FatalError::breakKey) + 1) {  // breakKey: the last
      // The process is gone (out of its memory, or killed from outside).
      end();
      return FatalError::deviceIoError;
    }
    if (outcome == 0) return std::nullopt;
    return static_cast<FatalError>(outcome - 1);
  }
}

void SpoolerProcess::end() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
  if (process_ <= 0) return;
  kill(process_, SIGKILL);
  while (waitpid(process_, nullptr, 0) < 0 && errno == EINTR) {
  }
  process_ = -1;
}
