// The layout the race and class menus share: the title, an empty line, one
// line per choice, the return line, an empty line and "WHICH:".
#pragma once

#include <string_view>

#include "shell/console.h"
#include "shell/keys.h"

// Draws the menu, then waits for a key on the return line, after its
// digit, ")" and blank; keys that choose nothing leave the screen as it
// is. The choice of the key, or nothing for the return key.
template <typename Choices>
const typename Choices::value_type* chooseFromMenu(std::string_view title, const Choices& choices,
                                                   std::string_view returnLine, int returnKey) {
  clearScreen();
  printLine(title);
  printLine("");
  for (const auto& choice : choices) printLine(choice.menuLine);
  printLine(returnLine);
  printLine("");
  printLine("WHICH:");
  const int returnRow = 3 + static_cast<int>(choices.size());
  for (;;) {
    moveCursor(returnRow, 7);
    int key = readMenuKey();
    if (key == returnKey) return nullptr;
    for (const auto& choice : choices) {
      if (key == choice.key) return &choice;
    }
  }
}
