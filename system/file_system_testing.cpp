/*
 * Runs program code under test in a forked child or as a separate process, and arranges file
 * ownership and privileges for such runs. A script runs in the child against a headless platform
 * and the POSIX file system, and its output returns through a pipe while its exit code travels in
 * the wait status. The binary runs from a copy made once per test process. Dropping privileges
 * belongs in the `prepare` hook, since it can't be undone in the process that does it.
 */
#include "system/file_system_testing.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "posix/posix_file_system.h"
#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "testing/run_process.h"

mode_t fileMode(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return 0;
  // Keeps the set-id and sticky bits with the permissions: 0100644 gives 0644. A failed stat gives
  // 0, the same as a file with mode 000.
  return status.st_mode & 07777;
}

namespace {

void writeAll(int handle, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A pipe may take only part of the bytes, so each turn resumes after those already written.
    ssize_t n = write(handle, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string readAll(int handle) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(handle, buffer, sizeof buffer);
    if (n <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

// The child's results: status, then the report and the inspection,
// separated by a NUL byte.
[[noreturn]] void childMain(const ChildScript& script, int resultPipe) {
  // The directory is entered before `prepare` runs, so while the parent's privileges still hold.
  if (!script.workingDirectory.empty() && chdir(script.workingDirectory.c_str()) != 0) _exit(101);
  if (script.prepare) script.prepare();
  HeadlessPlatform headless;
  headless.inputConsole = false;
  headless.outputConsole = false;
  headless.endOfInputIsReported = true;
  headless.type(script.keys);
  setPlatform(&headless);
  setFileSystem(&posixFileSystem());
  int status = 0;
  try {
    script.program();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  std::string result = headless.standardOutput;
  result += '\0';
  if (script.inspect) result += script.inspect();
  writeAll(resultPipe, result);
  close(resultPipe);
  // `_exit` skips the static destructors and stdio buffers inherited from the parent, which are
  // the parent's to run and flush.
  _exit(status);
}

}  // namespace

ChildRun runInChild(const ChildScript& script) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    close(pipeEnds[0]);
    childMain(script, pipeEnds[1]);
  }
  // While the parent held this write end, `readAll` would never see end of file.
  close(pipeEnds[1]);
  std::string result = readAll(pipeEnds[0]);
  close(pipeEnds[0]);
  int status = 0;
  // Waiting comes after reading: a child with more output than the pipe holds would block in write
  // and never exit.
  waitpid(child, &status, 0);

  ChildRun run;
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  // "A\0B" gives report "A" and afterwards "B"; a child that exits early, as with 101, sends no
  // NUL and leaves both empty.
  std::size_t split = result.find('\0');
  run.report = result.substr(0, split);
  if (split != std::string::npos) run.afterwards = result.substr(split + 1);
  return run;
}

ChildRun runBinary(const std::string& workingDirectory, const std::string& keys,
                   const std::function<void()>& prepare) {
  ProcessOptions options;
  options.input = keys;
  options.workingDirectory = workingDirectory;
  options.newSession = true;
  options.prepare = prepare;
  ProcessRun run = runProcess({programForNobody()}, options);
  ChildRun result;
  result.exitStatus = run.timedOut ? -1 : run.status;
  result.report = run.standardOutput;
  return result;
}

bool nobodyIds(uid_t& uid, gid_t& gid) {
  const passwd* entry = getpwnam("nobody");
  if (entry == nullptr) return false;
  uid = entry->pw_uid;
  gid = entry->pw_gid;
  return true;
}

void giveToNobody(const std::string& path) {
  uid_t uid;
  gid_t gid;
  if (geteuid() == 0 && nobodyIds(uid, gid) && chown(path.c_str(), uid, gid) != 0) {
    throw std::runtime_error("chown " + path);
  }
}

void becomeNobody() {
  uid_t uid;
  gid_t gid;
  if (geteuid() != 0) return;  // an ordinary user is already bound by the permission bits
  // The user id goes last, because without root the groups could no longer be changed.
  if (!nobodyIds(uid, gid) || setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(102);
}

const std::string& programForNobody() {
  // Declared before `program`, so the directory exists when the copy is made.
  static TemporaryDirectory place;
  static const std::string program = [] {
    chmod(place.path().c_str(), 0755);
    std::string copy = place / "quartok";
    std::filesystem::copy_file(QUARTOK_BINARY, copy, std::filesystem::copy_options::overwrite_existing);
    chmod(copy.c_str(), 0755);
    return copy;
  }();
  return program;
}
