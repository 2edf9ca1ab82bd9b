// Whether a terminal erases in the current background colour (back-colour
// erase), decided from its compiled terminfo entry or, without one, from a
// short list of terminals known to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal_frames/terminal_renderer.h"

// The "bce" flag of a compiled terminfo entry (either format of term(5));
// none when the bytes are not such an entry.
std::optional<bool> backColorEraseFlag(std::string_view entry);

// The directories searched for terminfo entries, in the order ncurses
// searches them: $TERMINFO, ~/.terminfo, $TERMINFO_DIRS, then the system's.
std::vector<std::string> terminfoDirectories();

// How the terminal named `term` (TERM's value, null when unset) erases,
// from its entry in the first of `directories` that holds one.
EraseColor eraseColorOfTerminal(const char* term, const std::vector<std::string>& directories);
