// Key presses of the Windows console (its input records) as the program's
// key texts. Pure code: a record's fields come in as plain numbers, so the
// table is tested on every system, not only on Windows. The PC's own key
// codes come from the shared table of platform/pc_keys.
#pragma once

#include "platform/key_text.h"

// The fields of a console key record that decide the key.
struct ConsoleKeyEvent {
  bool keyDown = true;
  unsigned virtualKey = 0;     // the Windows virtual-key code
  unsigned scanCode = 0;       // the keyboard's own scan code (0 when the console gives none)
  char16_t character = 0;      // the UTF-16 unit typed, 0 for none
  unsigned controlKeys = 0;    // the console's control-key state bits
};

// The control-key state bits of a console key record.
namespace consoleControlKeys {
inline constexpr unsigned rightAlt = 0x0001;
inline constexpr unsigned leftAlt = 0x0002;
inline constexpr unsigned rightCtrl = 0x0004;
inline constexpr unsigned leftCtrl = 0x0008;
inline constexpr unsigned shift = 0x0010;
inline constexpr unsigned enhanced = 0x0100;
}  // namespace consoleControlKeys

// The virtual-key codes the table looks at.
namespace virtualKeys {
inline constexpr unsigned cancel = 0x03;  // Ctrl+Break
inline constexpr unsigned tab = 0x09;
inline constexpr unsigned menu = 0x12;  // Alt
inline constexpr unsigned pageUp = 0x21;
inline constexpr unsigned pageDown = 0x22;
inline constexpr unsigned end = 0x23;
inline constexpr unsigned home = 0x24;
inline constexpr unsigned left = 0x25;
inline constexpr unsigned up = 0x26;
inline constexpr unsigned right = 0x27;
inline constexpr unsigned down = 0x28;
inline constexpr unsigned printScreen = 0x2C;
inline constexpr unsigned insert = 0x2D;
inline constexpr unsigned del = 0x2E;
inline constexpr unsigned f1 = 0x70;
inline constexpr unsigned f12 = 0x7B;
inline constexpr unsigned equals = 0xBB;  // the = and + key
inline constexpr unsigned minus = 0xBD;
}  // namespace virtualKeys

// The key text of one record; empty when it gives no key: a release, a
// modifier alone, or a combination a PC keyboard does not report
// (Ctrl+Up, Alt+Enter, Ctrl+Break ...). A character code page 437 lacks is
// keyOutsideCp437(), a character beyond the 16-bit range once (its second
// half gives nothing).
KeyText keyOfConsoleEvent(const ConsoleKeyEvent& event);
