// The one interface between the program and the system it runs on: the
// screen and keyboard, the clock, sleeping, the standard streams and the end
// of the process. Each edition's backend implements it: the terminal's
// (terminal/) for a real terminal, the browser's (web/) for the page, and
// the headless platform (testing/) for tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/key_text.h"
#include "platform/screen.h"

// What a line entry waits for: a number or a text (a name, a file name).
enum class LineEntryKind { number, text };

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Brings the terminal up to date with the model (a frame).
  virtual void present(const Screen& screen) = 0;
  virtual void bell() = 0;

  // The oldest waiting key, or the empty text when none is waiting.
  virtual KeyText pollKey() = 0;
  // Blocks until a key arrives; nothing when the input is used up for good.
  virtual std::optional<KeyText> waitKey() = 0;
  virtual void discardKeys() = 0;

  // A line entry ("? ") waits for typing until Enter: a page can open the
  // device's keyboard for it, numeric for a number. A terminal needs
  // nothing, so both do nothing unless a platform overrides them.
  virtual void lineEntryBegins(LineEntryKind kind) { (void)kind; }
  virtual void lineEntryEnds() {}

  // The busy count of a warning: `steps` steps, keys typed meanwhile stay queued.
  virtual void pause(int steps) = 0;
  virtual void sleepMilliseconds(int milliseconds) = 0;
  virtual TimeOfDay timeOfDay() = 0;

  // Whether standard input / output are the console (not redirected).
  virtual bool inputIsConsole() = 0;
  virtual bool outputIsConsole() = 0;
  // Bytes for a redirected standard output.
  virtual void writeStandardOutput(std::string_view bytes) = 0;

  // A sentence for the player, written when the process ends, after the
  // terminal is restored (so that it stays readable after the program):
  // on standard error as "quartok: " and the line.
  virtual void leaveMessage(std::string_view line) = 0;
  // Restores the terminal and ends the process.
  [[noreturn]] virtual void exitProgram(int status) = 0;
};

Platform& platform();
void setPlatform(Platform* platform);
