// quartok.exe under wine in a tmux pane, beside the terminal edition, for
// the tests that hold the two editions against each other.
#pragma once

#include <string>
#include <vector>

#include "e2e/tmux_terminal.h"

// Both editions read the same frozen time of day, so that the same keys
// roll the same scores.
std::vector<std::string> frozenClock();

// The pane's options for quartok.exe, running in `directory` (empty: a
// fresh one), with the frozen clock.
TmuxOptions windowsEdition(const std::string& directory = {});
// The same for the terminal edition.
TmuxOptions terminalEdition(const std::string& directory = {});

// Whether two screens show the same: every cell's character, colours and
// blinking, and the cursor.
bool sameScreen(const TerminalScreen& a, const TerminalScreen& b);
// The first difference between them, empty when there is none.
std::string screenDifference(const TerminalScreen& a, const TerminalScreen& b);

// Sends a key now and then until the program ends (a report takes keys
// only after its short moment); the exit status, nothing after the timeout.
std::optional<int> keyUntilExit(TmuxTerminal& terminal);

// The Windows path wine shows for a directory of this machine.
std::string windowsPathOf(const std::string& directory);
