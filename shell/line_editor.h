// The editing of one typed line, as plain data: the characters, the edit
// position and insert mode, changed one key at a time. Drawing the line is
// the line entry's business.
#pragma once

#include <cstddef>
#include <string>

#include "platform/key_text.h"

// The longest line that can be typed.
constexpr std::size_t longestEntryLine = 255;

struct EntryLine {
  std::string text;
  std::size_t position = 0;  // where the next typed character goes
  bool insertMode = false;
};

enum class KeyEffect {
  edited,    // the line may have changed; go on reading
  bell,      // the key means nothing here or did not fit: ring the bell
  enter,     // the entry is complete
  breakKey,  // Ctrl+C: break off the run
};

KeyEffect editLine(EntryLine& line, const KeyText& key);
