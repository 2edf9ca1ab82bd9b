/*
 * Runs a throwaway cupsd under a fresh directory in /tmp and drives it with the CUPS command line
 * tools, so that a test can print to real queues and read back the bytes. start must succeed
 * first: it makes the directory, writes the configuration and waits until the daemon's socket
 * takes connections; the other methods work on that directory, that socket and the daemon's
 * process id. A queue's device is a plain file, which lastJob reads after waitUntilIdle. Clients
 * find this spooler only through the environment built here, which runClient and runProgram hand
 * on as the whole environment.
 */
#include "system/private_print_spooler.h"

#include <grp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "testing/run_process.h"
#include "testing/test_files.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Long enough for any honest wait on a loaded machine; only a hang runs
// into it.
constexpr auto patience = 30s;

// The spooler's tools live in sbin or bin, which need not be on the PATH.
std::string toolPath(const std::string& name) {
  // The first executable match wins, in this order. An empty result means the tool is in none of
  // the four folders.
  for (const char* folder : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"}) {
    std::string path = folder + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// True only when all seven tools are found; start calls it again after the installation to learn
// whether that worked.
bool toolsPresent() {
  for (const char* tool : {"cupsd", "lpadmin", "lpstat", "cupsreject", "cupsdisable", "cupsenable", "ipptool"}) {
    if (toolPath(tool).empty()) return false;
  }
  return true;
}

// CI runs as root on a clean machine: install what is missing, one test
// process at a time.
void installToolsIfMissing() {
  // Without root or apt-get there is nothing to try, and start then reports the missing tools
  // itself.
  if (toolsPresent() || geteuid() != 0 || toolPath("apt-get").empty()) return;
  // flock makes parallel test processes take turns, and the tools are looked for again under the
  // lock, so a process that waited finds them and installs nothing. The exit status is not used
  // because start checks for the tools afterwards.
  std::system(
      "flock /tmp/quartok-cups-install.lock sh -c '"
      "command -v cupsd >/dev/null && command -v ipptool >/dev/null && command -v lpadmin >/dev/null || "
      "{ export DEBIAN_FRONTEND=noninteractive; apt-get update -qq && "
      "apt-get install -y -qq --no-install-recommends cups-daemon cups-client cups-ipp-utils; }' >/dev/null 2>&1");
}

// The stream is closed before it is tested, so that a failure to flush buffered text counts too.
// chmod sets the exact mode whatever the umask is, which the filter script needs to be executable.
bool writeFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  return out && chmod(path.c_str(), mode) == 0;
}

// Tells whether a listener is behind the socket file: connect fails both when the file does not
// exist yet and when nobody listens on it.
bool socketAccepts(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  bool accepted = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return accepted;
}

// The URI of a queue over the spooler's socket (the host part is the
// socket path with its slashes escaped).
std::string queueUri(const std::string& socketPath, const std::string& queue) {
  std::string host;
  for (char c : socketPath) host += c == '/' ? std::string("%2F") : std::string(1, c);
  return "ipp://" + host + "/printers/" + queue;
}

// Blank lines do not count and a last line without a line end does, so empty output gives 0.
int countLines(const std::string& text) {
  int lines = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) ++lines;
  }
  return lines;
}

}  // namespace

// The daemon goes first, since it still writes into the directory. The directory is empty if start
// never got as far as making one, and the error code keeps remove_all from throwing out of a
// destructor.
PrivatePrintSpooler::~PrivatePrintSpooler() {
  stop();
  if (!directory.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
}

// On false, whyNot holds the reason, which the tests show when they skip. A directory made before
// the failure is left to the destructor.
bool PrivatePrintSpooler::start() {
  installToolsIfMissing();
  if (!toolsPresent()) {
    whyNot = "cupsd, lpadmin, lpstat or ipptool is not installed";
    return false;
  }
  if (geteuid() != 0) {
    whyNot = "a private cupsd needs root here";
    return false;
  }
  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
  char pattern[] = "/tmp/quartok-cups-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    whyNot = "no temporary directory";
    return false;
  }
  directory = pattern;
  socket = directory + "/cups.sock";
  homeDirectory = directory + "/home";
  if (!writeConfiguration()) {
    whyNot = "could not write the spooler's configuration under " + directory;
    return false;
  }
  return launch();
}

// Works once for a directory, as mkdir fails on a folder that is already there. restart therefore
// goes straight to launch and uses the same files again.
bool PrivatePrintSpooler::writeConfiguration() {
  for (const char* folder : {"spool", "cache", "state", "tmp", "log", "home", "work"}) {
    if (mkdir((directory + "/" + folder).c_str(), 0755) != 0) return false;
  }
  // Filters fail to create their temporary files unless this is root:lp 1770.
  std::string temporary = directory + "/tmp";
  // chmod follows mkdir because the umask may have taken bits from the mode given there.
  group* lp = getgrnam("lp");
  if (lp == nullptr || chown(temporary.c_str(), 0, lp->gr_gid) != 0 || chmod(temporary.c_str(), 01770) != 0) {
    return false;
  }
  const std::string& d = directory;
  // The first file that cannot be written ends the chain. FileDevice Yes is what lets addQueue use
  // a file: device. The filter script gets the job's file name as its sixth argument, or reads the
  // job from standard input when there is none.
  bool written =
      writeFile(d + "/cups-files.conf",
                "ServerRoot " + d + "\nRequestRoot " + d + "/spool\nCacheDir " + d + "/cache\nStateDir " + d +
                    "/state\nTempDir " + d + "/tmp\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                    "/log/access_log\nPageLog " + d + "/log/page_log\nPrintcap " + d + "/printcap\nFileDevice Yes\n") &&
      // Only the socket: no port to collide with tests running alongside.
      writeFile(d + "/cupsd.conf", "Listen " + socket +
                                       "\nBrowsing No\nMaxLogSize 0\n"
                                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"
                                       // Jobs only for a user that no client is.
                                       "<Policy another-user>\n"
                                       "  <Limit Create-Job Print-Job Print-URI Validate-Job Send-Document>\n"
                                       "    AuthType Basic\n    Require user quartok-nobody\n    Order deny,allow\n"
                                       "  </Limit>\n"
                                       "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n") &&
      // Copies the job to the device unchanged.
      writeFile(d + "/passthru", "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n", 0755) &&
      writeFile(d + "/sheet.ppd",
                "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
                "*LanguageEncoding: ISOLatin1\n*PCFileName: \"SHEET.PPD\"\n*Manufacturer: \"Test\"\n"
                "*Product: \"(Sheet)\"\n*ModelName: \"Sheet\"\n*ShortNickName: \"Sheet\"\n*NickName: \"Sheet\"\n"
                "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
                "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n*TTRasterizer: Type42\n"
                "*cupsVersion: 2.4\n"
                "*cupsFilter: \"text/plain 0 " + d + "/passthru\"\n"
                "*cupsFilter: \"application/octet-stream 0 " + d + "/passthru\"\n"
                // What wine's PostScript driver sends.
                "*cupsFilter: \"application/postscript 0 " + d + "/passthru\"\n"
                "*OpenUI *PageSize/Page Size: PickOne\n*DefaultPageSize: A4\n"
                "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
                "*OpenUI *PageRegion/Page Region: PickOne\n*DefaultPageRegion: A4\n"
                "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
                "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
                "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n");
  return written;
}

// Returns only once the socket accepts a connection, so a client run right afterwards does not
// meet a daemon that is still starting. On failure daemon is -1 again, which stop, freeze and thaw
// take as nothing to do.
bool PrivatePrintSpooler::launch() {
  ProcessOptions options;
  options.environment = clientEnvironment();
  options.environmentOnly = true;
  // A process group of its own, so that stop ends its filters too.
  daemon = startProcess({toolPath("cupsd"), "-f", "-c", directory + "/cupsd.conf", "-s", directory + "/cups-files.conf"},
                        options, directory + "/log/cupsd_stderr");
  if (daemon < 0) {
    whyNot = "cupsd could not be started";
    return false;
  }
  auto deadline = std::chrono::steady_clock::now() + patience;
  while (!socketAccepts(socket)) {
    // Asked once per round, so that one answer decides both whether to give up and whether a
    // process is left to stop.
    const bool ended = processEnded(daemon);
    if (ended || std::chrono::steady_clock::now() > deadline) {
      if (!ended) stopProcess(daemon);
      daemon = -1;
      // Read at once, because the destructor removes the logs with the directory.
      whyNot = "cupsd did not start: " + readBytes(directory + "/log/error_log") +
               readBytes(directory + "/log/cupsd_stderr");
      return false;
    }
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// May be called repeatedly, or without a running daemon.
void PrivatePrintSpooler::stop() {
  if (daemon <= 0) return;
  // A private spooler has nothing to save: killing it is immediate, where
  // SIGTERM takes about two seconds.
  stopProcess(daemon);
  daemon = -1;
  // A killed process leaves its socket file behind.
  unlink(socket.c_str());
}

bool PrivatePrintSpooler::restart() {
  stop();
  return launch();
}

std::vector<std::string> PrivatePrintSpooler::clientEnvironment() const {
  return spoolerClientEnvironment(socket, homeDirectory);
}

// Copies the test's own environment without the five variables that would steer a client
// elsewhere, then adds the two wanted values. An inherited PRINTER or LPDEST, for instance, would
// override the default queue. The server may be a socket path or a host with a port.
std::vector<std::string> spoolerClientEnvironment(const std::string& server, const std::string& home) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view variable = *entry;
    bool replaced = false;
    // The equals sign belongs to the match: HOME= drops HOME=/root but keeps HOMEPAGE=x.
    for (std::string_view name : {"CUPS_SERVER=", "HOME=", "LPDEST=", "PRINTER=", "IPP_PORT="}) {
      if (variable.substr(0, name.size()) == name) replaced = true;
    }
    if (!replaced) environment.emplace_back(variable);
  }
  environment.push_back("CUPS_SERVER=" + server);
  environment.push_back("HOME=" + home);
  return environment;
}

// The first argument is a bare tool name, so the list must not be empty; output may be null when
// only the status matters.
int PrivatePrintSpooler::runClient(const std::vector<std::string>& arguments, std::string* output) {
  std::vector<std::string> command = arguments;
  command[0] = toolPath(command[0]);
  ProcessOptions options;
  options.environment = clientEnvironment();
  options.environmentOnly = true;
  options.timeout = patience;
  ProcessRun run = runProcess(command, options);
  if (output != nullptr) *output = run.standardOutput;
  return run.status;
}

// The -E after -p makes the new queue enabled and accepting jobs. With makeDefault false the
// second command is not run, and an existing default stays as it is.
bool PrivatePrintSpooler::addQueue(const std::string& name, bool makeDefault) {
  if (runClient({"lpadmin", "-p", name, "-E", "-v", "file://" + jobFile(name), "-P", directory + "/sheet.ppd"}) != 0) {
    return false;
  }
  return !makeDefault || runClient({"lpadmin", "-d", name}) == 0;
}

bool PrivatePrintSpooler::removeQueue(const std::string& name) { return runClient({"lpadmin", "-x", name}) == 0; }

// Until another job is printed, lastJob then answers "(none)", so an old sheet cannot pass for a
// new one.
void PrivatePrintSpooler::forgetLastJob(const std::string& queue) { unlink(jobFile(queue).c_str()); }

// A rejecting queue refuses new jobs, whereas a paused one takes them and holds them until resume.
bool PrivatePrintSpooler::rejectJobs(const std::string& queue) { return runClient({"cupsreject", queue}) == 0; }
bool PrivatePrintSpooler::pause(const std::string& queue) { return runClient({"cupsdisable", queue}) == 0; }
bool PrivatePrintSpooler::resume(const std::string& queue) { return runClient({"cupsenable", queue}) == 0; }

// ipptool fills in $reasons from the -d option and $uri from the address on its command line.
// Several reasons are separated by commas, as in media-low-warning,offline-report.
bool PrivatePrintSpooler::setStateReasons(const std::string& queue, const std::string& reasons) {
  std::string test = directory + "/set-reasons.test";
  writeFile(test,
            "{\n  NAME \"Set printer-state-reasons\"\n  OPERATION CUPS-Add-Modify-Printer\n"
            "  GROUP operation-attributes-tag\n  ATTR charset attributes-charset utf-8\n"
            "  ATTR naturalLanguage attributes-natural-language en\n  ATTR uri printer-uri $uri\n"
            "  ATTR name requesting-user-name root\n  GROUP printer-attributes-tag\n"
            "  ATTR keyword printer-state-reasons $reasons\n  STATUS successful-ok\n}\n");
  return runClient({"ipptool", "-d", "reasons=" + reasons, "-t", queueUri(socket, queue), test}) == 0;
}

// The policy name must match the one in cupsd.conf. That policy restricts only the operations that
// submit jobs, so listing and administration go on working.
bool PrivatePrintSpooler::requireAnotherUser(const std::string& queue) {
  return runClient({"lpadmin", "-p", queue, "-o", "printer-op-policy=another-user"}) == 0;
}

// A stopped process keeps its listening socket: clients still connect, but get no answer until
// thaw.
void PrivatePrintSpooler::freeze() {
  if (daemon > 0) kill(daemon, SIGSTOP);
}

void PrivatePrintSpooler::thaw() {
  if (daemon > 0) kill(daemon, SIGCONT);
}

// Counts the jobs of all queues. A failed listing gives -1, distinct from 0, so waitUntilIdle does
// not take it for an idle spooler.
int PrivatePrintSpooler::pendingJobs() {
  std::string listing;
  if (runClient({"lpstat", "-W", "not-completed", "-o"}, &listing) != 0) return -1;
  return countLines(listing);
}

int PrivatePrintSpooler::completedJobs() {
  std::string listing;
  if (runClient({"lpstat", "-W", "completed", "-o"}, &listing) != 0) return -1;
  return countLines(listing);
}

bool PrivatePrintSpooler::waitUntilIdle() {
  auto deadline = std::chrono::steady_clock::now() + patience;
  while (pendingJobs() != 0) {
    // Looked at only between listings, so the wait can outlast the limit by the time one lpstat
    // call takes.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// The marker tells a queue that has printed nothing from one whose job was empty.
std::string PrivatePrintSpooler::lastJob(const std::string& queue) const {
  if (access(jobFile(queue).c_str(), F_OK) != 0) return "(none)";
  return readBytes(jobFile(queue));
}

ProgramRun runProgram(const std::string& keys, const std::vector<std::string>& environment,
                      const std::string& scratchDirectory) {
  return runProgram({QUARTOK_BINARY}, keys, environment, scratchDirectory);
}

ProgramRun runProgram(const std::vector<std::string>& command, const std::string& keys,
                      const std::vector<std::string>& environment, const std::string& scratchDirectory) {
  ProcessOptions options;
  options.input = keys;
  options.workingDirectory = scratchDirectory;
  options.environment = environment;
  options.environmentOnly = true;
  options.newSession = true;  // no terminal: the program must not draw on the test's
  options.timeout = patience;
  ProcessRun run = runProcess(command, options);
  // A run cut off by the time limit reports -1, so a hang cannot pass for a normal exit.
  return {run.timedOut ? -1 : run.status, run.standardOutput};
}
