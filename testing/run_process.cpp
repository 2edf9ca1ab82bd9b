/*
 * Starts child programs and collects what becomes of them. Both ways of starting go through
 * launch, which forks, arranges the child's streams and process group, and learns over an extra
 * pipe whether the program really started. runProcess then feeds the input, gathers both outputs
 * under a deadline and reaps the child before it returns. startProcess returns without waiting for
 * the program to end, leaving the caller to ask with processEnded and to finish with stopProcess.
 */
#include "testing/run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int statusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  // As in a shell, a child killed by SIGKILL (9) gives 128 + 9 = 137.
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

void closeIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    // Close-on-exec keeps spare pipe ends out of the started program, where they would hide end of
    // file; dup2 clears the flag on its copies.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    read = fds[0];
    write = fds[1];
  }
  ~Pipe() {
    closeIfOpen(read);
    closeIfOpen(write);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
};

// The result points into the strings themselves, so they must outlive it unchanged; exec needs the
// null at the end.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  result.reserve(strings.size() + 1);
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

// What becomes the child's standard input, output and error.
struct ChildStreams {
  int input;
  int output;
  int error;
};

// Forks and starts the program in the child; -1, with `failure` set, when
// it could not be started. The child starts with default signal handling
// and nothing blocked, whatever the test runner set up.
pid_t launch(const std::vector<std::string>& arguments, const ProcessOptions& options, ChildStreams streams,
             bool ownProcessGroup, std::string& failure) {
  std::vector<std::string> argumentText = arguments;
  std::vector<std::string> environmentText;
  if (!options.environmentOnly) {
    for (char** entry = environ; *entry != nullptr; ++entry) environmentText.emplace_back(*entry);
  }
  for (const std::string& added : options.environment) environmentText.push_back(added);
  std::vector<char*> argv = pointers(argumentText);
  std::vector<char*> envp = pointers(environmentText);

  // The child writes its errno here when it cannot start the program; a
  // successful exec closes it with nothing written.
  Pipe report;
  const pid_t pid = fork();
  if (pid < 0) {
    failure = "fork failed";
    return -1;
  }
  if (pid == 0) {
    auto fail = [&report](int error) {
      (void)!write(report.write, &error, sizeof error);
      _exit(127);
    };
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int number = 1; number < NSIG; ++number) signal(number, SIG_DFL);
    if (options.newSession) {
      setsid();
    } else if (ownProcessGroup) {
      setpgid(0, 0);
    }
    if (dup2(streams.input, STDIN_FILENO) < 0 || dup2(streams.output, STDOUT_FILENO) < 0 ||
        dup2(streams.error, STDERR_FILENO) < 0) {
      fail(errno);
    }
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) fail(errno);
    if (options.prepare) options.prepare();
    // The program is looked up on the PATH of this process, not on one given in envp.
    execvpe(argv[0], argv.data(), envp.data());
    fail(errno);
  }
  if (ownProcessGroup && !options.newSession) setpgid(pid, pid);  // from both sides: no race with a kill
  // The parent's own write end would keep the read below waiting for ever after a successful exec.
  closeIfOpen(report.write);
  int error = 0;
  ssize_t got;
  while ((got = read(report.read, &error, sizeof error)) < 0 && errno == EINTR) {
  }
  // A whole errno means the start failed, and the dead child is reaped here; end of file, with got
  // 0, means the exec went through.
  if (got == static_cast<ssize_t>(sizeof error)) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    failure = "cannot start " + arguments[0] + ": " + std::strerror(error);
    return -1;
  }
  return pid;
}

}  // namespace

ProcessRun runProcess(const std::vector<std::string>& arguments, const ProcessOptions& options) {
  // A child that ends before reading all its input must not kill the test.
  signal(SIGPIPE, SIG_IGN);
  Pipe input, output, error;
  ProcessRun run;
  std::string failure;
  const pid_t pid = launch(arguments, options, {input.read, output.write, error.write}, false, failure);
  // The parent must give up its copies of the child's ends, or the reads below would never see end
  // of file.
  closeIfOpen(input.read);
  closeIfOpen(output.write);
  closeIfOpen(error.write);
  if (pid < 0) {
    run.status = 127;
    run.standardError = failure;
    return run;
  }

  // Feed the input and collect both outputs at once, so that no pipe fills
  // up and stalls the child or the test.
  std::size_t written = 0;
  if (options.input.empty()) closeIfOpen(input.write);
  // Input larger than the pipe must not block the test while the child waits for its output to be
  // read.
  if (input.write >= 0) fcntl(input.write, F_SETFL, O_NONBLOCK);
  const Clock::time_point deadline = Clock::now() + options.timeout;
  while (output.read >= 0 || error.read >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      run.timedOut = true;
      break;
    }
    // poll skips negative descriptors, so a stream that has been closed drops out by itself.
    pollfd fds[3] = {{output.read, POLLIN, 0}, {error.read, POLLIN, 0}, {input.write, POLLOUT, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) continue;
      int& fd = i == 0 ? output.read : error.read;
      const ssize_t count = read(fd, buffer, sizeof buffer);
      if (count > 0) {
        (i == 0 ? run.standardOutput : run.standardError).append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        closeIfOpen(fd);
      }
    }
    if (fds[2].revents != 0) {
      const ssize_t count = write(input.write, options.input.data() + written, options.input.size() - written);
      if (count > 0) written += static_cast<std::size_t>(count);
      // An interrupted write or a full pipe is tried again on a later round; another error, such
      // as a child that closed its input, ends the feeding.
      if ((count < 0 && errno != EINTR && errno != EAGAIN) || written == options.input.size()) closeIfOpen(input.write);
    }
  }
  closeIfOpen(input.write);
  int waitStatus = 0;
  rusage usage{};
  while (wait4(pid, &waitStatus, 0, &usage) < 0 && errno == EINTR) {
  }
  // A timeout gives -1 instead of the 137 that the kill would yield.
  run.status = run.timedOut ? -1 : statusOf(waitStatus);
  run.peakKilobytes = usage.ru_maxrss;
  return run;
}

ProcessRun runWithoutTerminal(const std::string& input, ProcessOptions options) {
  options.input = input;
  // A new session has no controlling terminal, so the program cannot reach the test runner's
  // through /dev/tty.
  options.newSession = true;
  return runProcess({QUARTOK_BINARY}, options);
}

pid_t startProcess(const std::vector<std::string>& arguments, const ProcessOptions& options,
                   const std::string& errorLog) {
  const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int errors = errorLog.empty() ? -1 : open(errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  std::string failure;
  pid_t pid = -1;
  if (nothing >= 0 && (errorLog.empty() || errors >= 0)) {
    pid = launch(arguments, options, {nothing, nothing, errors >= 0 ? errors : nothing}, true, failure);
  }
  if (nothing >= 0) close(nothing);
  if (errors >= 0) close(errors);
  return pid;
}

bool processEnded(pid_t pid) {
  int status = 0;
  const pid_t done = waitpid(pid, &status, WNOHANG);
  // A result of 0 means still running. A finished child is reaped by this call, so a later call
  // gets ECHILD, which counts as ended too.
  return done == pid || (done < 0 && errno == ECHILD);
}

void stopProcess(pid_t pid) {
  // The -1 of a failed start would turn the kill below into one of process 1, and 0 would hit the
  // caller's own group.
  if (pid <= 0) return;
  kill(-pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}
