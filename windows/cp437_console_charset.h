// The characters of a console in code page 437. The console turns each
// byte into its PC glyph before its terminal parser sees it, so bytes 0x80
// to 0x9F are letters and signs there (Ç ü é ... ƒ), not the C1 controls a
// terminal takes them for; bytes below 0x20 and 0x7F stay controls. Pure
// code, tested on every system.
#pragma once

#include "terminal/terminal_charset.h"

// Every PC character from 0x20 up at its own byte, 0x7F excepted; the
// glyphs of codes 1 to 31 and 127 get their stand-ins.
TerminalCharset cp437ConsoleCharset();
