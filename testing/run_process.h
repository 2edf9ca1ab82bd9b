// Starting other programs from a test: the one launcher every test layer
// uses, for a program run to its end (the real quartok binary, tmux,
// valgrind, the spooler's tools) and for a daemon left running (cupsd).
//
//   ProcessRun run = runWithoutTerminal("8x");
//   EXPECT_EQ(run.status, 0);
//   EXPECT_EQ(run.standardOutput, "");
//
// runWithoutTerminal starts the program in a session of its own (setsid),
// so it has no controlling terminal and /dev/tty cannot be opened: it runs
// on its screen model alone, reads its keys from the bytes given (one byte
// a key, a 0 byte and the next byte one extended key) and writes its
// standard output into a pipe that the test reads.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "testing/temporary_directory.h"

struct ProcessRun {
  int status = -1;  // the exit status, or 128 + the signal number that ended it
  std::string standardOutput;
  std::string standardError;
  bool timedOut = false;      // killed after the timeout
  long peakKilobytes = 0;     // the child's peak resident memory (getrusage's ru_maxrss)
};

struct ProcessOptions {
  // Bytes for standard input: a pipe, fed while the child runs (so any
  // amount fits) and closed after them.
  std::string input;
  std::string workingDirectory;          // empty: the test's own
  std::vector<std::string> environment;  // "NAME=value" entries added to the test's environment
  bool environmentOnly = false;          // the child gets `environment` alone, not the test's
  bool newSession = false;               // setsid: no controlling terminal
  // Runs in the child just before the program starts (limits, privileges,
  // a mount namespace); it may end the child with _exit to say it failed.
  std::function<void()> prepare;
  std::chrono::milliseconds timeout{30000};
};

// Runs arguments[0] (searched in PATH) to its end, feeding its input and
// collecting both outputs at once. Status 127 when it cannot be started.
ProcessRun runProcess(const std::vector<std::string>& arguments, const ProcessOptions& options = {});

// Runs the quartok binary with `input` on standard input and no terminal.
ProcessRun runWithoutTerminal(const std::string& input, ProcessOptions options = {});

// Starts arguments[0] (a full path) and leaves it running, in a process
// group of its own: standard input and output on /dev/null, standard error
// appended to `errorLog` (empty: /dev/null). options.input and
// options.timeout are not used. -1 when it cannot be started.
pid_t startProcess(const std::vector<std::string>& arguments, const ProcessOptions& options,
                   const std::string& errorLog = {});
// Whether a started process has ended (it is then reaped).
bool processEnded(pid_t pid);
// Kills a started process with everything in its process group, and reaps it.
void stopProcess(pid_t pid);
