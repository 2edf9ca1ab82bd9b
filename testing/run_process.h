// Running a program to its end from a test, and the real quartok binary
// with scripted standard input and no terminal at all.
//
//   ProcessRun run = runWithoutTerminal("8x");
//   EXPECT_EQ(run.status, 0);
//   EXPECT_EQ(run.standardOutput, "");
//
// The program runs in a session of its own (setsid), so it has no
// controlling terminal and /dev/tty cannot be opened: it runs on its screen
// model alone, reads its keys from the bytes given (one byte a key, a 0
// byte and the next byte one extended key) and writes its standard output
// into a pipe that the test reads.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "testing/temporary_directory.h"

struct ProcessRun {
  int status = -1;  // the exit status, or 128 + the signal number that ended it
  std::string standardOutput;
  std::string standardError;
  bool timedOut = false;  // killed after the timeout
};

struct ProcessOptions {
  std::string input;                     // bytes for standard input (a pipe, closed after them)
  std::string workingDirectory;          // empty: the test's own
  std::vector<std::string> environment;  // "NAME=value" entries added to the test's environment
  bool environmentOnly = false;          // the child gets `environment` alone, not the test's
  bool newSession = false;               // setsid: no controlling terminal
  std::chrono::milliseconds timeout{30000};
};

// Runs arguments[0] (searched in PATH) to its end.
ProcessRun runProcess(const std::vector<std::string>& arguments, const ProcessOptions& options = {});

// Runs the quartok binary with `input` on standard input and no terminal.
ProcessRun runWithoutTerminal(const std::string& input, ProcessOptions options = {});

