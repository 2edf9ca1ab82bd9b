// The platform on a real system: the screen is the controlling terminal
// (/dev/tty) whenever there is one, keys come from standard input, and the
// terminal is always handed back as it was found.
#include "terminal/terminal_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>
#include <string_view>

#include "terminal/back_color_erase.h"
#include "terminal_frames/key_decoder.h"
#include "terminal/locale_charset.h"
#include "platform/local_clock.h"
#include "platform/emergency_steps.h"
#include "terminal_frames/terminal_charset.h"
#include "terminal_frames/terminal_renderer.h"
#include "terminal_frames/too_small_notice.h"

namespace {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------
// Low-level terminal state, shared with the signal handlers
// ---------------------------------------------------------------------------

// The terminals put into raw mode, with the settings to give back: the
// screen terminal, and standard input when it is another terminal.
struct SavedTerminal {
  int fd = -1;
  termios settings{};
  termios raw{};
};
SavedTerminal savedTerminals[2];
volatile sig_atomic_t savedCount = 0;

int screenFd = -1;             // /dev/tty, or -1 with no terminal
int wakePipe[2] = {-1, -1};    // written by the SIGWINCH and SIGCONT handlers

// Writes all bytes; gives up quietly on a terminal that has gone away.
// Safe in a signal handler.
void writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

void writeAll(int fd, std::string_view bytes) { writeAll(fd, bytes.data(), bytes.size()); }

// Gives every terminal its saved settings back. Safe in a signal handler.
void restoreTerminals(int when = TCSANOW) {
  for (sig_atomic_t i = savedCount; i > 0; --i) tcsetattr(savedTerminals[i - 1].fd, when, &savedTerminals[i - 1].settings);
}

// The settings the program reads keys in, derived from the user's own.
termios rawSettings(termios raw, bool keysAreRead) {
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT);  // a break on the line sends no SIGINT
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL);   // Enter arrives as CR, Ctrl+J stays LF
  raw.c_iflag &= ~static_cast<tcflag_t>(INLCR);   // LF is not turned into CR
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNCR);   // CR is not dropped
  raw.c_iflag &= ~static_cast<tcflag_t>(INPCK);   // no parity checking
  raw.c_iflag &= ~static_cast<tcflag_t>(ISTRIP);  // the eighth bit stays (UTF-8)
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON);    // Ctrl+S and Ctrl+Q arrive as keys, no flow control
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);   // bytes go out as they are; the renderer places the cursor
  raw.c_cflag |= CS8;                             // eight-bit characters
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO);    // nothing typed is echoed
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);  // keys arrive one at a time, not as lines
  raw.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);  // Ctrl+V and Ctrl+O arrive as keys
  // Ctrl+C, Ctrl+\ and Ctrl+Z arrive as keys. A terminal that only shows
  // the screen while the keys come from redirected input keeps them as
  // signals, so that the user can still stop a scripted run.
  if (keysAreRead) raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  raw.c_cc[VMIN] = 1;   // a read returns as soon as one byte is there
  raw.c_cc[VTIME] = 0;  // with no timer
  return raw;
}

void enterRawMode(int fd, bool keysAreRead) {
  if (savedCount >= 2) return;
  SavedTerminal& saved = savedTerminals[savedCount];
  if (tcgetattr(fd, &saved.settings) != 0) return;
  saved.fd = fd;
  saved.raw = rawSettings(saved.settings, keysAreRead);
  savedCount = savedCount + 1;  // the signal handlers restore it from now on
  tcsetattr(fd, TCSADRAIN, &saved.raw);
}

// After a stop the shell may have put its own settings back.
void reenterRawMode() {
  for (sig_atomic_t i = 0; i < savedCount; ++i) tcsetattr(savedTerminals[i].fd, TCSADRAIN, &savedTerminals[i].raw);
}

TerminalSize terminalSize() {
  winsize size{};
  if (screenFd < 0 || ioctl(screenFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
  return {size.ws_row, size.ws_col};
}

// A closed descriptor 0, 1 or 2 (a job runner may close them) gets
// /dev/null before anything else is opened; otherwise the next file or
// pipe opened would take its number and be read as the keyboard or
// written as the report. A closed standard input then reads as used up.
void openMissingStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    open("/dev/null", O_RDWR);  // takes the lowest free number, which is fd
  }
}

// TERM=dumb: a terminal that cannot place the cursor, where a full screen
// cannot be drawn.
bool terminalIsDumb() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::string_view(term) == "dumb";
}

// ---------------------------------------------------------------------------
// Signals
// ---------------------------------------------------------------------------

// SIGTERM, SIGHUP, SIGQUIT and SIGINT: the terminal is given back, then the
// process ends with 128 + the signal number, as a killed process does.
extern "C" void endOnSignal(int signalNumber) {
  runEmergencySteps();  // e.g. a save's temporary file goes
  if (screenFd >= 0) {
    writeAll(screenFd, terminalFarewell.data(), terminalFarewell.size());
    writeAll(screenFd, "\r\n", 2);  // the shell's prompt starts on a line of its own
  }
  restoreTerminals();
  _exit(128 + signalNumber);
}

// SIGTSTP sent by another process: the terminal is given back before the
// stop; SIGCONT brings raw mode and the screen back.
extern "C" void stopOnSignal(int) {
  const int savedErrno = errno;
  if (screenFd >= 0) writeAll(screenFd, terminalFarewell.data(), terminalFarewell.size());
  restoreTerminals();
  raise(SIGSTOP);
  errno = savedErrno;
}

// SIGWINCH and SIGCONT: wake the wait, which redraws the whole screen.
extern "C" void noteWake(int signalNumber) {
  const int savedErrno = errno;
  const char reason = signalNumber == SIGCONT ? 'c' : 'w';
  if (write(wakePipe[1], &reason, 1) < 0) {
    // a full pipe already holds a wake-up
  }
  errno = savedErrno;
}

void handle(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);  // one handler at a time
  action.sa_flags = SA_RESTART;
  sigaction(signalNumber, &action, nullptr);
}

void installSignalHandlers() {
  // A full disk or a file-size limit must make a write fail (EFBIG, ENOSPC),
  // and a closed pipe on standard output give EPIPE, not end the process.
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  for (int signalNumber : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) handle(signalNumber, endOnSignal);
  handle(SIGTSTP, stopOnSignal);
  handle(SIGWINCH, noteWake);
  handle(SIGCONT, noteWake);
}

// Nothing of the terminal is changed yet: a plain message, and the end.
[[noreturn]] void endBeforeTheTerminal(std::string_view why) {
  writeAll(STDERR_FILENO, "quartok: ");
  writeAll(STDERR_FILENO, why);
  writeAll(STDERR_FILENO, "\n");
  _exit(1);
}

// The descriptors the terminal needs, made before anything else takes
// one: the wake-up pipe, then the screen terminal. Without them a resize
// or a return from a stop would go unnoticed, so a run that cannot have
// them ends at once, before the terminal is touched.
void openTerminalDescriptors() {
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) endBeforeTheTerminal("Too many files");
  screenFd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (screenFd < 0 && (errno == EMFILE || errno == ENFILE)) endBeforeTheTerminal("Too many files");
}

// How the screen terminal erases, from TERM; looked up only when there is
// a screen.
EraseColor screenEraseColor() {
  if (screenFd < 0) return EraseColor::terminalDefault;
  return eraseColorOfTerminal(std::getenv("TERM"), terminfoDirectories());
}

// Whether standard input is the controlling terminal (the one /dev/tty
// opens): only that terminal reports the session it belongs to.
bool inputIsControllingTerminal() { return tcgetsid(STDIN_FILENO) == getsid(0); }

// ---------------------------------------------------------------------------
// The platform
// ---------------------------------------------------------------------------

class TerminalPlatform final : public Platform {
 public:
  explicit TerminalPlatform(bool keysFromTerminal)
      : keysFromTerminal_(keysFromTerminal),
        charset_(charsetOfLocale()),
        decoder_(charset_.typedCodes),
        renderer_(charset_, screenEraseColor()) {
    renderer_.redrawAll(size_);
  }

  void present(const Screen& screen) override {
    lastScreen_ = screen;
    presented_ = true;
    takeWakeUps();
    draw();
  }

  void bell() override {
    if (screenFd >= 0) writeAll(screenFd, "\a");
  }

  KeyText pollKey() override {
    if (keys().empty() && !inputEnded_) readInput(0);
    return takeKey();
  }

  std::optional<KeyText> waitKey() override {
    // poll(2) sleeps until a byte, a resize or the Escape timeout comes:
    // the program uses no processor time while it waits.
    while (keys().empty() && !inputEnded_) readInput(keysFromTerminal_ ? decoder_.millisecondsUntilTimeout() : -1);
    if (keys().empty()) return std::nullopt;
    return takeKey();
  }

  void discardKeys() override {
    // What the terminal has already received is read and dropped; redirected
    // input keeps its unread bytes, which may never end.
    if (keysFromTerminal_) {
      for (int reads = 0; reads < 64 && !inputEnded_ && readInput(0); ++reads) {
      }
      decoder_.reset();
    } else {
      redirectedKeys_.clear();
      redirectedBytes_.clear();
    }
  }

  void pause(int steps) override { sleepFor(std::chrono::microseconds(500) * steps); }

  void sleepMilliseconds(int milliseconds) override { sleepFor(std::chrono::milliseconds(milliseconds)); }

  TimeOfDay timeOfDay() override { return localTimeOfDay(); }

  bool inputIsConsole() override { return isatty(STDIN_FILENO) == 1; }
  bool outputIsConsole() override { return isatty(STDOUT_FILENO) == 1; }

  void writeStandardOutput(std::string_view bytes) override { writeAll(STDOUT_FILENO, bytes); }

  void leaveMessage(std::string_view line) override { messageAtExit_ = line; }

  [[noreturn]] void exitProgram(int status) override {
    if (screenFd >= 0) writeAll(screenFd, terminalFarewell);
    restoreTerminals(TCSADRAIN);
    if (!messageAtExit_.empty()) writeAll(STDERR_FILENO, "quartok: " + messageAtExit_ + "\n");
    std::exit(status);
  }

 private:
  const bool keysFromTerminal_;  // standard input is a terminal: keys go through the decoder
  bool inputEnded_ = false;
  std::string messageAtExit_;
  const TerminalCharset charset_;       // the locale's: UTF-8 or an 8-bit set
  KeyDecoder decoder_;                  // keys typed on a terminal
  std::string redirectedBytes_;         // a 0 byte waiting for its partner
  std::deque<KeyText> redirectedKeys_;  // keys from redirected input
  Clock::time_point lastInput_ = Clock::now();

  TerminalRenderer renderer_;
  TerminalSize size_ = terminalSize();
  bool noticeShown_ = false;  // the terminal shows the too-small notice
  Screen lastScreen_;
  bool presented_ = false;

  std::deque<KeyText>& keys() { return keysFromTerminal_ ? decoder_.keys : redirectedKeys_; }

  KeyText takeKey() {
    std::deque<KeyText>& waiting = keys();
    if (waiting.empty()) return {};
    KeyText key = std::move(waiting.front());
    waiting.pop_front();
    // Ctrl+L repaints (text another program wrote over the screen goes)
    // and then counts as the key it is.
    if (key == "\x0c") repaintAll();
    return key;
  }

  // The game, or the notice while the terminal is too small for it; the
  // model and the keys go on as ever.
  void draw() {
    if (screenFd < 0 || !presented_) return;
    if (tooSmallForScreen(size_)) {
      if (!noticeShown_) writeAll(screenFd, tooSmallNotice(size_));
      noticeShown_ = true;
      return;
    }
    const std::string bytes = renderer_.frame(lastScreen_);
    if (!bytes.empty()) writeAll(screenFd, bytes);
  }

  // The terminal's contents are unknown or spoiled: draw it all afresh.
  void repaintAll() {
    size_ = terminalSize();
    renderer_.redrawAll(size_);
    noticeShown_ = false;
    draw();
  }

  // A resize or a return from a stop: the whole screen is drawn again.
  void takeWakeUps() {
    if (wakePipe[0] < 0) return;
    char reasons[64];
    bool woken = false;
    bool continued = false;
    for (ssize_t count; (count = read(wakePipe[0], reasons, sizeof reasons)) > 0;) {
      woken = true;
      for (ssize_t i = 0; i < count; ++i) continued = continued || reasons[i] == 'c';
    }
    if (!woken) return;
    if (continued) reenterRawMode();
    repaintAll();
  }

  // Waits up to `timeoutMilliseconds` (-1: no limit) for input or a wake-up
  // and takes what came. Whether any bytes were read.
  bool readInput(int timeoutMilliseconds) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    const int ready = poll(fds, wakePipe[0] >= 0 ? 2 : 1, timeoutMilliseconds);
    if (ready < 0 && errno != EINTR) inputEnded_ = true;
    if (ready <= 0) {
      tellTimePassed();
      return false;
    }
    if (fds[1].revents != 0) takeWakeUps();
    if (fds[0].revents == 0) {
      tellTimePassed();
      return false;
    }
    char buffer[4096];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    if (count <= 0) {
      inputEnded_ = true;  // end of redirected input, or a terminal hung up
      return false;
    }
    const std::string_view bytes(buffer, static_cast<std::size_t>(count));
    if (keysFromTerminal_) {
      decoder_.feed(bytes);
      lastInput_ = Clock::now();
    } else {
      redirectedBytes_ += bytes;
      takeRedirectedKeys(redirectedBytes_, redirectedKeys_);
    }
    return true;
  }

  // No byte came: the time since the last look may finish a lone Escape.
  void tellTimePassed() {
    if (!keysFromTerminal_) return;
    const Clock::time_point now = Clock::now();
    const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastInput_);
    if (passed.count() <= 0) return;
    decoder_.timePassed(static_cast<int>(std::min<long long>(passed.count(), 1'000'000)));
    lastInput_ = now;
  }

  // Sleeps without reading keys, so that they stay queued; only a resize
  // wakes it early, to redraw.
  void sleepFor(Clock::duration length) {
    const Clock::time_point end = Clock::now() + length;
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
      pollfd wake{wakePipe[0], POLLIN, 0};
      if (poll(&wake, wakePipe[0] >= 0 ? 1 : 0, static_cast<int>(left.count())) > 0) takeWakeUps();
    }
  }
};

}  // namespace

std::unique_ptr<Platform> startTerminalPlatform() {
  openMissingStandardStreams();
  openTerminalDescriptors();
  const bool keysFromTerminal = isatty(STDIN_FILENO) == 1;
  if (screenFd >= 0 && terminalIsDumb()) {
    if (keysFromTerminal || isatty(STDOUT_FILENO) == 1) {
      writeAll(STDERR_FILENO, "quartok: TERM=dumb cannot place the cursor; QUARTOK needs a full-screen terminal\n");
      std::exit(1);
    }
    // Keys and output both redirected: a scripted run, which needs no
    // screen; the dumb terminal is left alone.
    close(screenFd);
    screenFd = -1;
  }
  installSignalHandlers();
  // Made before the terminal is changed: memory that runs out here leaves
  // it as it was.
  auto terminal = std::make_unique<TerminalPlatform>(keysFromTerminal);
  const bool keysFromScreen = keysFromTerminal && screenFd >= 0 && inputIsControllingTerminal();
  if (screenFd >= 0) enterRawMode(screenFd, keysFromScreen);
  if (keysFromTerminal && !keysFromScreen) enterRawMode(STDIN_FILENO, true);
  return terminal;
}
