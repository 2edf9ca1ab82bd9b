#include "testing/run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int statusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    read = fds[0];
    write = fds[1];
  }
};

void closeIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

ProcessRun runProcess(const std::vector<std::string>& arguments, const ProcessOptions& options) {
  // A child that ends before reading all its input must not kill the test.
  signal(SIGPIPE, SIG_IGN);
  Pipe input, output, error;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.read, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, error.write, STDERR_FILENO);
  if (!options.workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child starts with default signal handling and nothing blocked,
  // whatever the test runner set up.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (options.newSession) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&attributes, flags);

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> environmentText;
  if (!options.environmentOnly) {
    for (char** entry = environ; *entry != nullptr; ++entry) environmentText.emplace_back(*entry);
  }
  for (const std::string& added : options.environment) environmentText.push_back(added);
  std::vector<char*> envp;
  envp.reserve(environmentText.size() + 1);
  for (std::string& entry : environmentText) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  closeIfOpen(input.read);
  closeIfOpen(output.write);
  closeIfOpen(error.write);
  ProcessRun run;
  if (spawned != 0) {
    closeIfOpen(input.write);
    closeIfOpen(output.read);
    closeIfOpen(error.read);
    run.status = 127;
    run.standardError = "cannot start " + arguments[0];
    return run;
  }

  // Feed the input and collect both outputs at once, so that no pipe fills
  // up and stalls the child.
  std::size_t written = 0;
  if (options.input.empty()) closeIfOpen(input.write);
  if (input.write >= 0) fcntl(input.write, F_SETFL, O_NONBLOCK);
  const Clock::time_point deadline = Clock::now() + options.timeout;
  while (output.read >= 0 || error.read >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      run.timedOut = true;
      break;
    }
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
      if ((count < 0 && errno != EINTR && errno != EAGAIN) || written == options.input.size()) closeIfOpen(input.write);
    }
  }
  closeIfOpen(input.write);
  closeIfOpen(output.read);
  closeIfOpen(error.read);
  int waitStatus = 0;
  while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
  }
  run.status = run.timedOut ? -1 : statusOf(waitStatus);
  return run;
}

ProcessRun runWithoutTerminal(const std::string& input, ProcessOptions options) {
  options.input = input;
  options.newSession = true;
  return runProcess({QUARTOK_BINARY}, options);
}

