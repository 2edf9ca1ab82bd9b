// Key reading and the busy pause after warnings. Each shows the screen
// model first, so that the player sees what the key answers.
#pragma once

#include <optional>

#include "platform/key_text.h"
#include "shell/number.h"

// The menu value of the last key read by readMenuKey: 0 to 9 for a digit,
// 0 for every other key.
extern Number menuChoice;

KeyText pollKey();
// Waits for a key; redirected input that is used up ends the run with
// "Input past end of file".
KeyText waitKey();
// Waits for a key; nothing when redirected input is used up, so that the
// caller can tidy its screen before reporting the end of input itself.
std::optional<KeyText> waitKeyOrEndOfInput();
// Waits for a key and sets menuChoice to its menu value, which it also
// returns: a menu decides from that value, never from menuChoice after it
// has run a sub-screen (which reads keys of its own).
int readMenuKey();

void pause(int count);
