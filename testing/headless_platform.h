// A platform without a terminal, for tests: keys come from a script, the
// clock is set by hand, pauses and sleeps take no time, and the end of the
// program is an exception the test catches. Every key wait and pause keeps
// a copy of the screen as it was shown at that moment.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

// Thrown by exitProgram: the run ended with this status.
struct ProgramExit {
  int status;
};

// Thrown by a key wait when the script has run out of keys (unless
// endOfInputIsReported is set, which gives the real end-of-input path).
struct KeysExhausted {};

struct Pause {
  int steps;
  Screen screen;
};

class HeadlessPlatform final : public Platform {
 public:
  std::deque<KeyText> keys;
  bool endOfInputIsReported = false;
  bool inputConsole = true;
  bool outputConsole = true;
  TimeOfDay clock{12, 0, 0, 50};

  std::vector<Screen> waits;  // the screen at every key wait
  std::vector<Pause> pauses;
  std::vector<int> sleeps;
  int bells = 0;
  int frames = 0;
  int discards = 0;
  // The kind of every line entry begun, and how many have ended.
  std::vector<LineEntryKind> lineEntries;
  int lineEntriesEnded = 0;
  std::string standardOutput;
  std::string messageAtExit;
  Screen lastFrame;

  // Each character of `text` is one key press.
  void type(std::string_view text);
  // One key press of any key text (e.g. an extended key "\0H").
  void press(const KeyText& key);

  void present(const Screen& screen) override;
  void bell() override { ++bells; }
  KeyText pollKey() override;
  std::optional<KeyText> waitKey() override;
  void discardKeys() override;
  void lineEntryBegins(LineEntryKind kind) override { lineEntries.push_back(kind); }
  void lineEntryEnds() override { ++lineEntriesEnded; }
  void pause(int steps) override { pauses.push_back({steps, lastFrame}); }
  void sleepMilliseconds(int milliseconds) override { sleeps.push_back(milliseconds); }
  TimeOfDay timeOfDay() override { return clock; }
  bool inputIsConsole() override { return inputConsole; }
  bool outputIsConsole() override { return outputConsole; }
  void writeStandardOutput(std::string_view bytes) override { standardOutput += bytes; }
  void leaveMessage(std::string_view line) override { messageAtExit = line; }
  [[noreturn]] void exitProgram(int status) override { throw ProgramExit{status}; }
};
