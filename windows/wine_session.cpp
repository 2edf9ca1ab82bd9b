/*
 * Prepares matching tmux sessions for the two editions and compares what they show. Both sets of
 * options start from the same clock environment, to which the wine session adds its program and
 * prefix. The comparison stops at the first mismatch and puts it in words; two screens count as
 * the same exactly when there are no such words.
 */
#include "windows/wine_session.h"

#include <thread>

std::vector<std::string> frozenClock() {
  // A plain date without a leading @ makes libfaketime hold the time still instead of running on
  // from it.
  return {"LD_PRELOAD=" QUARTOK_FAKETIME_LIBRARY, "FAKETIME=2027-01-01 12:34:56",
          // Sleeps and time limits still run; the settings folder of wine
          // is not rebuilt at every start.
          "DONT_FAKE_MONOTONIC=1", "NO_FAKE_STAT=1"};
}

TmuxOptions windowsEdition(const std::string& directory) {
  TmuxOptions options;
  options.program = QUARTOK_SOURCE_DIR "/windows/run-under-wine.sh";
  options.directory = directory;
  options.shell = "bash";
  options.environment = frozenClock();
  options.environment.push_back("QUARTOK_EXE=" QUARTOK_WINDOWS_EXE);
  options.environment.push_back("WINEPREFIX=" QUARTOK_WINE_PREFIX);
  return options;
}

TmuxOptions terminalEdition(const std::string& directory) {
  TmuxOptions options;
  options.directory = directory;
  options.environment = frozenClock();
  return options;
}

std::string screenDifference(const TerminalScreen& a, const TerminalScreen& b) {
  // Sizes come first because the loops below use a's bounds to index b as well.
  if (a.rows != b.rows || a.columns != b.columns) return "sizes differ";
  if (a.cursorVisible != b.cursorVisible) return "cursor shown in one only";
  // Visibility is equal by now, so asking a is enough; the position of a hidden cursor is ignored.
  if (a.cursorVisible && (a.cursorRow != b.cursorRow || a.cursorColumn != b.cursorColumn)) {
    return "cursor at " + std::to_string(a.cursorRow) + "," + std::to_string(a.cursorColumn) + " and " +
           std::to_string(b.cursorRow) + "," + std::to_string(b.cursorColumn);
  }
  for (int row = 1; row <= a.rows; ++row) {
    for (int column = 1; column <= a.columns; ++column) {
      const TerminalCell& x = a.at(row, column);
      const TerminalCell& y = b.at(row, column);
      // A blank's foreground does not show, and wine's console clears in
      // the terminal's default colours where a terminal clears in black.
      const bool blank = x.character == U' ' && y.character == U' ';
      // In a cell blank on both screens the default colour, -1, counts as 0: a space on -1 matches
      // a space on 0, but an "A" on -1 and an "A" on 0 differ.
      const auto background = [blank](int colour) { return blank && colour == -1 ? 0 : colour; };
      if (x.character != y.character || background(x.background) != background(y.background) ||
          (!blank && (x.foreground != y.foreground || x.blink != y.blink || x.bold != y.bold))) {
        auto describe = [](const TerminalCell& cell) {
          return "U+" + std::to_string(static_cast<unsigned>(cell.character)) + " fg " +
                 std::to_string(cell.foreground) + " bg " + std::to_string(cell.background) +
                 (cell.blink ? " blink" : "") + (cell.bold ? " bold" : "");
        };
        return "cell " + std::to_string(row) + "," + std::to_string(column) + ": " + describe(x) + " and " +
               describe(y);
      }
    }
  }
  return {};
}

bool sameScreen(const TerminalScreen& a, const TerminalScreen& b) { return screenDifference(a, b).empty(); }

std::optional<int> keyUntilExit(TmuxTerminal& terminal) {
  // Forty tries of up to 500 ms each give the program about 20 seconds to end.
  for (int attempt = 0; attempt < 40; ++attempt) {
    terminal.sendText("x");
    if (std::optional<int> status = terminal.waitForExit(std::chrono::milliseconds(500))) return status;
  }
  return std::nullopt;
}

std::string windowsPathOf(const std::string& directory) {
  // Wine's drive Z is the machine's root.
  std::string path = "Z:";
  // The directory must be absolute: "/tmp/a" becomes "Z:\tmp\a", while "tmp" would give "Z:tmp",
  // which has no root.
  for (char c : directory) path += c == '/' ? '\\' : c;
  return path;
}
