// Helpers for tests on a real file system: temporary directories, and runs
// of the program's own code in a child process (so that the child may drop
// privileges, lower its limits or enter a mount namespace of its own).
#pragma once

#include <sys/types.h>

#include <functional>
#include <set>
#include <string>

#include "testing/headless_platform.h"
#include "testing/temporary_directory.h"
#include "testing/test_files.h"

// The mode bits of a file (without the file type).
mode_t fileMode(const std::string& path);


struct ChildRun {
  int exitStatus = -1;       // -1 when the child did not exit normally
  std::string report;        // what the program wrote on standard output
  std::string afterwards;    // what `inspect` gave inside the child
};

struct ChildScript {
  std::string workingDirectory;
  std::string keys;                               // typed into the headless platform
  std::function<void()> prepare;                  // run first in the child (limits, privileges, mounts)
  std::function<void()> program;                  // the program's code to run
  std::function<std::string()> inspect;           // run in the child after the program ended
};

// Runs the script in a child process with the headless platform (standard
// input and output redirected, so the report goes to `report`).
ChildRun runInChild(const ChildScript& script);

// Runs the real quartok binary (programForNobody's copy, so that
// `prepare` may drop to nobody) in `workingDirectory` with `keys` on
// standard input (any number of them), standard output into a pipe and no
// terminal (a session of its own); `prepare` runs in the child just before
// the program starts.
ChildRun runBinary(const std::string& workingDirectory, const std::string& keys,
                   const std::function<void()>& prepare = {});

// The user id and group id of "nobody", for dropping root's privileges
// (root ignores permission bits); false when there is no such user.
bool nobodyIds(uid_t& uid, gid_t& gid);
// Gives the directory (and optionally a file in it) to nobody.
void giveToNobody(const std::string& path);
// Drops to nobody for good; aborts the child when that fails.
void becomeNobody();
// The quartok binary as nobody can run it wherever the build lies (a
// checkout in a private directory is out of nobody's reach): a copy made
// once, in a directory of its own open to all, removed when the tests end.
const std::string& programForNobody();
