// A private print spooler for tests: a cupsd of its own under a temporary
// directory, reached through a socket there, with queues whose jobs land
// unchanged in a file. The system's own spooler is never touched. Also
// runs the real program against it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class PrivatePrintSpooler {
 public:
  PrivatePrintSpooler() = default;
  PrivatePrintSpooler(const PrivatePrintSpooler&) = delete;
  PrivatePrintSpooler& operator=(const PrivatePrintSpooler&) = delete;
  ~PrivatePrintSpooler();

  // Sets up the directory and starts cupsd; false, with whyNot set, when
  // that is not possible here (no cupsd, not root).
  bool start();
  // Kills the spooler (its directory stays for a restart).
  void stop();
  bool restart();
  bool running() const { return daemon > 0; }

  // A queue that writes its jobs to jobFile(name).
  bool addQueue(const std::string& name, bool makeDefault);
  bool removeQueue(const std::string& name);
  // Deletes the queue's job file, so that the next job is seen landing.
  void forgetLastJob(const std::string& queue);
  bool rejectJobs(const std::string& queue);
  bool pause(const std::string& queue);
  bool resume(const std::string& queue);
  // Sets the queue's printer-state-reasons, e.g. "media-empty-error".
  bool setStateReasons(const std::string& queue, const std::string& reasons);
  // Lets only a user other than the caller start jobs on the queue: a
  // client must then authenticate as that user, with a password.
  bool requireAnotherUser(const std::string& queue);

  // Stops the spooler process (SIGSTOP) and lets it go on (SIGCONT): while
  // it is frozen, connections still open but nothing is answered.
  void freeze();
  void thaw();

  // Waits until no job is pending or printing; false if that never happens.
  bool waitUntilIdle();
  int pendingJobs();
  int completedJobs();

  std::string jobFile(const std::string& queue) const { return directory + "/" + queue + ".prn"; }
  // The bytes of the queue's last job; "(none)" when it printed nothing.
  std::string lastJob(const std::string& queue) const;

  const std::string& socketPath() const { return socket; }
  const std::string& home() const { return homeDirectory; }
  // A working directory for a program run against this spooler.
  std::string scratch() const { return directory + "/work"; }
  // The environment for clients of this spooler: CUPS_SERVER and HOME
  // set, LPDEST and PRINTER (which override the default queue) removed.
  std::vector<std::string> clientEnvironment() const;

  std::string whyNot;

 private:
  bool writeConfiguration();
  bool launch();
  // Runs a client tool; its exit status (-1 when it could not run).
  int runClient(const std::vector<std::string>& arguments, std::string* output = nullptr);

  std::string directory;
  std::string socket;
  std::string homeDirectory;
  pid_t daemon = -1;
};

// The test's environment for a client of the spooler at `server` (a
// socket path, or host:port), with HOME set to `home`.
std::vector<std::string> spoolerClientEnvironment(const std::string& server, const std::string& home);

// How one run of the real program ended.
struct ProgramRun {
  int exitStatus = -1;   // -1: killed or did not end
  std::string output;    // its standard output
};

// Runs the program with `keys` as its standard input, standard output to
// a file, in a fresh working directory, with `environment`.
ProgramRun runProgram(const std::string& keys, const std::vector<std::string>& environment,
                      const std::string& scratchDirectory);
// The same with `command` in place of the bare program: the program under
// a tool that runs it (memcheck, say); command[0] is a full path.
ProgramRun runProgram(const std::vector<std::string>& command, const std::string& keys,
                      const std::vector<std::string>& environment, const std::string& scratchDirectory);
