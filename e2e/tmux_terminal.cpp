/*
 * Runs a program in a tmux pane and lets a test type to it, look at its screen and learn how it
 * ended. Typing, resizing and reading the screen go through short tmux commands on a socket
 * private to the object, and captured text is parsed into a grid of cells that tests query with
 * positions counted from 1. Process id, exit status and terminal settings come instead from files
 * that a generated wrapper script writes into a control directory. Nothing notifies the test of a
 * change, so the waiting methods poll the screen, those files or /proc until a condition holds or
 * time runs out.
 */
#include "e2e/tmux_terminal.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds pollInterval{20};

// ANSI colour index of each PC colour (PC order: black, blue, green, cyan,
// red, magenta, brown, white, then the bright eight).
constexpr int ansiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Makes one shell word of any text. A single quote inside closes the string, adds an escaped quote
// and opens it again, so it's becomes 'it'\''s'.
std::string quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

// A file that cannot be opened gives nullopt, which differs from an empty file: waitForExit takes
// a missing status file to mean that the run is not over.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Applies one SGR of capture-pane -e to the pen.
void applySgr(TerminalCell& pen, const std::vector<int>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0) {
      pen = TerminalCell{};
    } else if (code == 1) {
      pen.bold = true;
    } else if (code == 22) {
      pen.bold = false;
    } else if (code == 5 || code == 6) {
      pen.blink = true;
    } else if (code == 25) {
      pen.blink = false;
    } else if (code >= 30 && code <= 37) {
      pen.foreground = code - 30;
    } else if (code >= 90 && code <= 97) {
      // The bright colours follow the plain eight: code 93 gives 90 less, plus 8, which is 11.
      pen.foreground = code - 90 + 8;
    } else if (code == 39) {
      pen.foreground = -1;
    } else if (code >= 40 && code <= 47) {
      pen.background = code - 40;
    } else if (code >= 100 && code <= 107) {
      pen.background = code - 100 + 8;
    } else if (code == 49) {
      pen.background = -1;
    } else if (code == 38 || code == 48) {
      // 38;5;n or 38;2;r;g;b: only the 256-colour form can name an ANSI index.
      int value = -1;
      if (i + 2 < codes.size() && codes[i + 1] == 5) {
        // 38;5;12 gives 12, while 38;5;200 gives -2, a colour outside the sixteen that is still
        // distinct from the default -1. The index then skips the arguments, or the 5 would be read
        // as blink.
        value = codes[i + 2] < 16 ? codes[i + 2] : -2;
        i += 2;
      } else if (i + 4 < codes.size() && codes[i + 1] == 2) {
        value = -2;
        i += 4;
      }
      (code == 38 ? pen.foreground : pen.background) = value;
    }
  }
}

// Parses capture-pane -p -e -N output: rows of UTF-8 text with SGR
// sequences; the pen carries over from one row to the next.
TerminalScreen parseCapture(const std::string& capture, int rows, int columns) {
  TerminalScreen screen;
  screen.rows = rows;
  screen.columns = columns;
  // Every cell exists from the start, so rows or columns the capture leaves out keep the default
  // cell and can still be queried.
  screen.cells.assign(static_cast<std::size_t>(rows), std::vector<TerminalCell>(static_cast<std::size_t>(columns)));
  TerminalCell pen;
  int row = 0;
  int column = 0;
  std::size_t i = 0;
  while (i < capture.size() && row < rows) {
    const auto byte = static_cast<unsigned char>(capture[i]);
    if (byte == '\n') {
      ++row;
      column = 0;
      ++i;
      continue;
    }
    if (byte == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < capture.size() && ((capture[end] >= '0' && capture[end] <= '9') || capture[end] == ';' || capture[end] == ':')) ++end;
      if (end < capture.size() && capture[end] == 'm') {
        std::vector<int> codes;
        std::string number;
        // The loop includes the final m, which closes the last number: "1;31m" yields 1 and 31. An
        // empty number counts as 0, so a bare ESC [ m resets the pen.
        for (std::size_t k = i + 2; k <= end; ++k) {
          if (k == end || capture[k] == ';' || capture[k] == ':') {
            codes.push_back(number.empty() ? 0 : std::stoi(number));
            number.clear();
          } else {
            number += capture[k];
          }
        }
        applySgr(pen, codes);
      }
      // Sequences with another final byte are skipped without effect. If the capture stops inside
      // a sequence, this moves past its end and the outer loop finishes.
      i = end + 1;
      continue;
    }
    // The text up to the next escape sequence or row, one cell a character.
    std::size_t end = i;
    while (end < capture.size() && capture[end] != '\n' && capture[end] != 0x1b) ++end;
    // Without this step the position would stay on the escape and the outer loop would never end.
    if (end == i) ++end;  // an escape that starts no SGR sequence
    for (char32_t character : charactersOfUtf8(std::string_view(capture).substr(i, end - i))) {
      // Characters beyond the width are dropped, which keeps the index inside the row.
      if (column < columns) {
        TerminalCell cell = pen;
        cell.character = character;
        screen.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = cell;
      }
      ++column;
    }
    i = end;
  }
  return screen;
}

// The process id separates test programs running side by side, and the counter separates terminals
// within one of them, so no two share a tmux server.
std::string uniqueSocketName() {
  static std::atomic<int> counter{0};
  return "quartok-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

// ---------------------------------------------------------------------------
// TerminalScreen
// ---------------------------------------------------------------------------

const TerminalCell& TerminalScreen::at(int row, int column) const {
  // Row and column count from 1. A 0 wraps to a huge index, which the checked at() answers with
  // std::out_of_range.
  return cells.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

// Trailing blanks are cut, so a prompt drawn as "? " reads "?"; a test that cares about the blank
// has to check the cursor column.
std::string TerminalScreen::rowText(int row) const {
  std::string text;
  for (const TerminalCell& cell : cells.at(static_cast<std::size_t>(row - 1))) appendUtf8(text, cell.character);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string TerminalScreen::text() const {
  std::string all;
  for (int row = 1; row <= rows; ++row) all += rowText(row) + "\n";
  return all;
}

// Rows past the end of the expected list must be blank: with two expected rows on a 25-row screen,
// rows 3 to 25 have to be empty.
bool TerminalScreen::shows(const std::vector<std::string>& expected) const {
  for (int row = 1; row <= rows; ++row) {
    const std::size_t index = static_cast<std::size_t>(row - 1);
    if (rowText(row) != (index < expected.size() ? expected[index] : "")) return false;
  }
  return true;
}

std::function<bool(const TerminalScreen&)> showing(const std::vector<std::string>& rows) {
  // The rows are captured by copy, so the predicate stays valid after the caller's list is gone.
  return [rows](const TerminalScreen& screen) { return screen.shows(rows); };
}

// Searches the table backwards: ANSI 1 is found at index 4, PC red. The default colour and colours
// outside the sixteen give -1, and bold does not turn a colour into its bright one.
int TerminalScreen::pcColorAt(int row, int column) const {
  const int ansi = at(row, column).foreground;
  for (int pc = 0; pc < 16; ++pc) {
    if (ansiOfPc[pc] == ansi) return pc;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// TmuxTerminal
// ---------------------------------------------------------------------------

TmuxTerminal::TmuxTerminal(const TmuxOptions& options) : socket_(uniqueSocketName()) {
  if (options.directory.empty()) {
    freshDirectory_.emplace();
    directory_ = freshDirectory_->path();
  } else {
    directory_ = options.directory;
  }
  const std::string& control = controlDirectory_.path();

  // The wrapper notes the terminal settings around the run, the program's
  // process id (the inner shell execs the program) and its exit status,
  // then keeps the pane open so that the screen stays readable.
  std::string program;
  if (!options.environment.empty()) program += "env ";
  for (const std::string& variable : options.environment) {
    program += quoted(variable);
    program += ' ';
  }
  // The program's path follows the command string and so becomes $0 of the inner shell. Since exec
  // keeps the process id, the number noted by echo $$ is the program's own.
  program += "sh -c 'echo $$ > ";
  program += quoted(control + "/pid");
  program += "; exec \"$0\"' ";
  program += quoted(options.program);
  // These redirections apply to the inner shell and pass through exec to the program. The process
  // id has a redirection of its own and so stays out of the program's output.
  if (!options.standardInput.empty()) program += " < " + quoted(options.standardInput);
  if (!options.standardOutput.empty()) program += " > " + quoted(options.standardOutput);
  if (!options.standardError.empty()) program += " 2> " + quoted(options.standardError);
  std::ofstream script(control + "/run.sh");
  // The order matters. The exit status is saved at once, before stty replaces $?, and gets its
  // final name only after the later settings are written. Whoever sees the status file therefore
  // finds a whole number in it and the settings complete.
  script << "cd " << quoted(directory_) << " || exit 99\n"
         << "stty -g > " << quoted(control + "/stty-before") << " 2>/dev/null\n"
         << program << "\n"
         << "echo $? > " << quoted(control + "/status.tmp") << "\n"
         << "stty -g > " << quoted(control + "/stty-after") << " 2>/dev/null\n"
         << "mv " << quoted(control + "/status.tmp") << " " << quoted(control + "/status") << "\n"
         << "exec sleep 1000000\n";
  // Closing flushes the script to disk before tmux starts the shell that reads it.
  script.close();

  tmux({"new-session", "-d", "-s", "quartok", "-x", std::to_string(options.columns), "-y",
        std::to_string(options.rows), options.shell + " " + quoted(control + "/run.sh")});
}

// Runs before the members are destroyed, so the server and its sleeping wrapper are told to end
// while the control directory still exists.
TmuxTerminal::~TmuxTerminal() { tmux({"kill-server"}); }

// The private socket and the empty configuration keep the user's own tmux sessions and settings
// out of the test. Only standard output is returned; the command's status is not passed on.
std::string TmuxTerminal::tmux(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"tmux", "-L", socket_, "-f", "/dev/null"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ProcessOptions options;
  options.environment = {"TMUX=", "TERM=xterm-256color"};
  options.timeout = std::chrono::milliseconds(10000);
  ProcessRun run = runProcess(command, options);
  return run.standardOutput;
}

// With -l tmux takes the text literally, so "Enter" would be typed as five letters; sendKey is the
// one that looks up key names.
void TmuxTerminal::sendText(std::string_view text) { tmux({"send-keys", "-t", "quartok", "-l", std::string(text)}); }

void TmuxTerminal::sendKey(std::string_view tmuxKeyName) { tmux({"send-keys", "-t", "quartok", std::string(tmuxKeyName)}); }

// Sends raw bytes, which allows half a key sequence or text that is not UTF-8: ESC [ goes out as
// 1b 5b.
void TmuxTerminal::sendBytes(std::string_view bytes) {
  std::vector<std::string> command = {"send-keys", "-t", "quartok", "-H"};
  // Unsigned matters here: a negative char 0xe9 would print as ffffffe9 and be cut to ff by the
  // three-byte buffer.
  for (unsigned char byte : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    command.emplace_back(hex);
  }
  tmux(command);
}

void TmuxTerminal::resize(int columns, int rows) {
  tmux({"resize-window", "-t", "quartok", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxTerminal::paneTty() {
  std::string tty = tmux({"display-message", "-p", "-t", "quartok", "#{pane_tty}"});
  while (!tty.empty() && tty.back() == '\n') tty.pop_back();
  return tty;
}

// Writes to the pane's terminal device from outside, as another program on that terminal would, so
// the text appears without the program having drawn it.
void TmuxTerminal::writeToTerminal(std::string_view bytes) {
  std::ofstream terminal(paneTty(), std::ios::binary);
  terminal << bytes;
}

// Records only what is output from this call on. The cat process writes on its own time, so a test
// has to poll the file for expected bytes.
void TmuxTerminal::recordOutput(const std::string& path) {
  tmux({"pipe-pane", "-o", "-t", "quartok", "cat >> " + quoted(path)});
}

// Nothing here clears the flag, so once it is set a second bell cannot be told from the first.
bool TmuxTerminal::bellRang() {
  return tmux({"display-message", "-p", "-t", "quartok", "#{window_bell_flag}"}).starts_with("1");
}

TerminalScreen TmuxTerminal::screen() {
  std::istringstream geometry(tmux({"display-message", "-p", "-t", "quartok",
                                    "#{pane_height} #{pane_width} #{cursor_y} #{cursor_x} #{cursor_flag}"}));
  int rows = 0, columns = 0, cursorY = 0, cursorX = 0, cursorFlag = 1;
  geometry >> rows >> columns >> cursorY >> cursorX >> cursorFlag;
  // The sizes stay 0 when tmux prints nothing, for instance because its server is gone; throwing
  // keeps that from passing as an empty screen.
  if (rows <= 0 || columns <= 0) throw std::runtime_error("tmux gave no pane size");
  TerminalScreen screen = parseCapture(tmux({"capture-pane", "-p", "-e", "-N", "-t", "quartok"}), rows, columns);
  // tmux counts from 0 and the screen from 1: a cursor just after "? " has cursor_x 2 and becomes
  // column 3.
  screen.cursorRow = cursorY + 1;
  screen.cursorColumn = cursorX + 1;
  screen.cursorVisible = cursorFlag != 0;
  return screen;
}

bool TmuxTerminal::waitUntil(const std::function<bool(const TerminalScreen&)>& condition, std::chrono::milliseconds timeout) {
  return waitFor([&] { return condition(screen()); }, timeout);
}

bool TmuxTerminal::waitForText(std::string_view text, std::chrono::milliseconds timeout) {
  return waitUntil([text](const TerminalScreen& shown) { return shown.text().find(text) != std::string::npos; }, timeout);
}

bool TmuxTerminal::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    // The condition is tested before the deadline, so even a timeout of 0 makes one attempt;
    // waitForExit with 0 is thus a plain check for an ended run.
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pollInterval);
  }
}

std::optional<int> TmuxTerminal::waitForExit(std::chrono::milliseconds timeout) {
  std::optional<int> status;
  waitFor(
      [&] {
        if (std::optional<std::string> written = readFile(controlDirectory_.path() + "/status")) status = std::stoi(*written);
        return status.has_value();
      },
      timeout);
  return status;
}

int TmuxTerminal::programPid(std::chrono::milliseconds timeout) {
  int pid = -1;
  const bool started = waitFor(
      [&] {
        std::optional<std::string> written = readFile(controlDirectory_.path() + "/pid");
        // The shell creates the file before echo fills it. Only the closing newline shows that the
        // number is whole.
        if (written && !written->empty() && written->back() == '\n') pid = std::stoi(*written);
        return pid > 0;
      },
      timeout);
  if (!started) throw std::runtime_error("the program did not start");
  return pid;
}

// programPid waits for the process id to be noted, so a signal may be sent right after
// construction.
void TmuxTerminal::sendSignal(int signalNumber) { kill(programPid(), signalNumber); }

// The timeout applies separately to finding the process id and to reaching the state, so the call
// can take up to about twice as long.
bool TmuxTerminal::waitForProgramState(char state, std::chrono::milliseconds timeout) {
  const std::string stat = "/proc/" + std::to_string(programPid(timeout)) + "/stat";
  return waitFor(
      [&] {
        // "pid (name) state ...": the name may hold blanks and parentheses.
        const std::string text = readFile(stat).value_or("");
        const std::size_t nameEnd = text.rfind(')');
        // In "412 (quartok) T 1" the state stands two places after the parenthesis. A process that
        // is gone gives empty text and counts as no match.
        return nameEnd != std::string::npos && nameEnd + 2 < text.size() && text[nameEnd + 2] == state;
      },
      timeout);
}

// An unlimited poll is taken as the sign that the program now waits for a key. Tests call this
// before the key that ends the report, because keys sent earlier are discarded.
bool TmuxTerminal::waitForKeyWait(std::chrono::milliseconds timeout) {
  const std::string syscall = "/proc/" + std::to_string(programPid(timeout)) + "/syscall";
  return waitFor(
      [&] {
        // A blocked process shows its system call's number and arguments:
        // poll(fds, nfds, timeout) is call 7 on x86-64, and a timeout of -1 reads
        // 0xffffffff; a running one shows "running".
        std::istringstream call(readFile(syscall).value_or(""));
        std::string number, fds, count, wait;
        call >> number >> fds >> count >> wait;
        // For "running" the other fields stay empty, and a poll with a finite timeout shows
        // another value, so neither counts as waiting for a key.
        return number == "7" && wait == "0xffffffff";
      },
      timeout);
}

std::string TmuxTerminal::terminalSettingsBefore() const {
  return readFile(controlDirectory_.path() + "/stty-before").value_or("");
}

// Complete once waitForExit has returned a status; before that it may be empty.
std::string TmuxTerminal::terminalSettingsAfter() const {
  return readFile(controlDirectory_.path() + "/stty-after").value_or("");
}

// Names the pane's device because the test itself does not run on that terminal; this reads the
// settings in force while the program is still running.
std::string TmuxTerminal::terminalSettingsNow() {
  return runProcess({"stty", "-g", "-F", paneTty()}).standardOutput;
}
