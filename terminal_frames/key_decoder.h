// Turning keyboard bytes into key texts. Pure code: the terminal backend
// feeds it the bytes it reads and tells it how much time passed while no
// byte came; it never reads, sleeps or looks at a clock itself.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_text.h"
#include "terminal_frames/terminal_charset.h"

// Decodes the bytes a terminal sends for key presses: plain characters,
// UTF-8, and the escape sequences of xterm, VT220, rxvt, tmux/screen and the
// Linux console, into the key texts of the program (one CP437 character, or
// code 0 and a PC scan code). Sequences for keys the program does not know
// are consumed whole and give no key. In an 8-bit character set each byte
// from 128 up is one character at once.
class KeyDecoder {
 public:
  // An ESC with nothing after it for this long is the Escape key itself.
  static constexpr int escapeTimeoutMilliseconds = 30;
  // A started sequence ("ESC [", "ESC O") waits this long for its final
  // byte, and a started UTF-8 character for its continuation bytes (a slow
  // remote link may deliver them late), before the bytes held are dropped.
  static constexpr int sequenceTimeoutMilliseconds = 300;
  static constexpr int characterTimeoutMilliseconds = 1000;

  // UTF-8, or the CP437 code of each byte of an 8-bit set.
  explicit KeyDecoder(const std::optional<TypedByteCodes>& eightBitCodes = std::nullopt);

  // Keys decoded so far, oldest first; the caller takes them from the front.
  std::deque<KeyText> keys;

  void feed(std::string_view bytes);
  // Tells that `milliseconds` passed since the last call with no new bytes.
  void timePassed(int milliseconds);

  // How long the caller may wait for more bytes before calling timePassed
  // matters: -1 when no unfinished sequence is held.
  int millisecondsUntilTimeout() const;

  // Drops the waiting keys and any unfinished sequence.
  void reset();

 private:
  std::optional<TypedByteCodes> eightBitCodes_;
  std::string held_;  // bytes of a sequence that is not finished yet
  int waited_ = 0;    // milliseconds since the last byte arrived

  int timeoutMilliseconds() const;
  void decode(bool timedOut);
};

// Bytes of a redirected standard input as key presses: one byte a key, and
// a 0 byte together with the byte after it one extended key. Moves every
// complete key from `bytes` to `keys`; a 0 byte whose partner has not been
// read yet stays in `bytes`.
void takeRedirectedKeys(std::string& bytes, std::deque<KeyText>& keys);
