// The real quartok binary in a real terminal: a private tmux server whose
// one pane runs the program, for end-to-end tests.
//
//   TmuxTerminal terminal;                   // 80 x 25, QUARTOK_BINARY in a fresh directory
//   ASSERT_TRUE(terminal.waitForText("WHICH:"));
//   TerminalScreen screen = terminal.screen();
//   EXPECT_EQ(screen.rowText(1), "MAIN MENU");
//   EXPECT_EQ(screen.pcColorAt(1, 1), 15);   // bright white
//   terminal.sendText("8");                  // typed characters
//   terminal.sendKey("F1");                  // a tmux key name: Enter, Escape, BSpace, Up, F1, C-c, M-a ...
//   terminal.sendBytes("\x1b[A");            // raw bytes, as a terminal would send them
//   ASSERT_TRUE(terminal.waitForKeyWait());  // the program blocks in its key read
//   EXPECT_EQ(terminal.waitForExit(), 0);    // the exit status
//
// Escape is a lone ESC byte, which the program takes as the Escape key only
// after about 30 ms without another byte: wait for its effect (waitForText)
// before sending more, or ESC and the next character read as Alt+key.
//
// Rows and columns are counted from 1, as in the screen model. Every wait
// polls the pane until its condition holds or the timeout passes; none of
// them sleeps for a fixed time. The program runs in directory(), which the
// test may fill with files beforehand (options.directory) or inspect
// afterwards. After the program ends the pane keeps showing what it left
// on the screen. The destructor kills the server and removes the fresh
// directory.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/run_process.h"

// One cell as tmux holds it.
struct TerminalCell {
  char32_t character = U' ';
  int foreground = -1;  // ANSI colour index 0 to 15, -1 the terminal's default
  int background = -1;
  bool blink = false;
  bool bold = false;
};

struct TerminalScreen {
  int rows = 0;
  int columns = 0;
  std::vector<std::vector<TerminalCell>> cells;
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = true;

  const TerminalCell& at(int row, int column) const;
  // The row as UTF-8 text without its trailing blanks.
  std::string rowText(int row) const;
  // Every row, each followed by "\n".
  std::string text() const;
  // The PC colour number (0 to 15) of a cell's foreground, -1 for the default.
  int pcColorAt(int row, int column) const;
  bool blinksAt(int row, int column) const { return at(row, column).blink; }
  // Rows 1 to rows.size() read `rows` (trailing blanks ignored) and every
  // row after them is blank.
  bool shows(const std::vector<std::string>& expected) const;
};

// A wait condition: the screen shows exactly these rows.
std::function<bool(const TerminalScreen&)> showing(const std::vector<std::string>& rows);

struct TmuxOptions {
  int columns = 80;
  int rows = 25;
  std::string program = QUARTOK_BINARY;
  std::string directory;                 // where the program runs; empty: a fresh one
  std::vector<std::string> environment;  // "NAME=value" for the program
  std::string standardInput;             // a file for standard input; empty: the terminal
  std::string standardOutput;            // a file for standard output; empty: the terminal
  std::string standardError;             // a file for standard error; empty: the terminal
  // The shell that runs the pane's wrapper. bash outlives a Ctrl+C that
  // reaches every process in the pane (as under wine, whose console keeps
  // the terminal's interrupt character); sh would end with it.
  std::string shell = "sh";
};

class TmuxTerminal {
 public:
  // Long enough for a machine busy with a parallel test run (wine above
  // all); a wait returns as soon as what it waits for is there.
  static constexpr std::chrono::milliseconds defaultTimeout{30000};

  explicit TmuxTerminal(const TmuxOptions& options = {});
  ~TmuxTerminal();
  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;

  void sendText(std::string_view text);
  void sendKey(std::string_view tmuxKeyName);
  void sendBytes(std::string_view bytes);
  void resize(int columns, int rows);
  // Writes to the pane's terminal as another program would (not as keys).
  void writeToTerminal(std::string_view bytes);
  // From now on every byte the program sends to the terminal is appended
  // to the file at `path`, as it was sent.
  void recordOutput(const std::string& path);
  // Whether the program has rung the terminal's bell.
  bool bellRang();

  TerminalScreen screen();
  // Whether the text shows anywhere on the screen (within one row) in time.
  bool waitForText(std::string_view text, std::chrono::milliseconds timeout = defaultTimeout);
  bool waitUntil(const std::function<bool(const TerminalScreen&)>& condition,
                 std::chrono::milliseconds timeout = defaultTimeout);

  // The exit status of the program (128 + n when killed by signal n), or
  // nothing when it is still running after the timeout.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = defaultTimeout);
  // The process id of the program (the same process from start to end).
  int programPid(std::chrono::milliseconds timeout = defaultTimeout);
  void sendSignal(int signalNumber);
  // Waits until the program's state letter in /proc/PID/stat is `state`
  // ('T' when stopped, 'S' when asleep).
  bool waitForProgramState(char state, std::chrono::milliseconds timeout = defaultTimeout);
  // Waits until the program sleeps in a key wait: blocked in poll(2) with
  // no timeout. Its pauses, the fatal report's short moment before it
  // takes keys, and the Escape timeout all poll with a timeout, so a key
  // sent after this is read by the wait the screen asks for.
  bool waitForKeyWait(std::chrono::milliseconds timeout = defaultTimeout);

  // `stty -g` of the pane's terminal just before the program started and
  // just after it ended (after waitForExit).
  std::string terminalSettingsBefore() const;
  std::string terminalSettingsAfter() const;

  // `stty -g` of the pane's terminal right now, read from outside the pane
  // (e.g. while the program is stopped).
  std::string terminalSettingsNow();

  const std::string& directory() const { return directory_; }

 private:
  std::string socket_;
  std::string directory_;
  std::optional<TemporaryDirectory> freshDirectory_;
  TemporaryDirectory controlDirectory_;  // the wrapper script and the files it writes

  std::string tmux(const std::vector<std::string>& arguments);
  bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
  std::string paneTty();
};
