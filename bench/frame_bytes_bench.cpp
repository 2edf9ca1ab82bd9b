// Bytes sent to the terminal. The real screen procedures run from the main
// menu with scripted keys; every screen they present is rendered as the
// terminal platform renders it, and the frames that follow one key are
// counted beside the least a terminal could be sent for the same change:
// the printable characters that differ plus the cursor positioning needed
// to reach them (colours, cursor shape and cursor hiding not counted).
// Frames are rendered for a terminal with back-colour erase (xterm, VTE,
// tmux, screen, the Linux console); the whole session also for one that
// erases in a colour of its own. Counters: bytes, least, ratio (bytes / least). The time is that of
// rendering those frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main_menu/run_state.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "terminal_frames/terminal_renderer.h"
#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "main_menu/main_menu.h"
#include "shell/random_generator.h"

namespace {

// One present: the screen, and how many keys had been read before it.
struct Frame {
  Screen screen;
  std::size_t keysRead;
};

struct KeysUsedUp {};
struct ProgramEnded {};

// A platform that keeps every presented screen and reads scripted keys.
class RecordingPlatform final : public Platform {
 public:
  explicit RecordingPlatform(std::string_view keyText) {
    for (char key : keyText) keys_.emplace_back(1, key);
  }

  std::vector<Frame> frames;

  void present(const Screen& screen) override { frames.push_back({screen, keysRead_}); }
  void bell() override {}
  KeyText pollKey() override {
    if (keys_.empty()) return {};
    KeyText key = keys_.front();
    keys_.pop_front();
    ++keysRead_;
    return key;
  }
  std::optional<KeyText> waitKey() override {
    if (keys_.empty()) throw KeysUsedUp{};
    return pollKey();
  }
  void discardKeys() override {}
  void pause(int) override {}
  void sleepMilliseconds(int) override {}
  TimeOfDay timeOfDay() override { return {12, 0, 0, 50}; }
  bool inputIsConsole() override { return true; }
  bool outputIsConsole() override { return true; }
  void writeStandardOutput(std::string_view) override {}
  void leaveMessage(std::string_view) override {}
  [[noreturn]] void exitProgram(int) override { throw ProgramEnded{}; }

 private:
  std::deque<KeyText> keys_;
  std::size_t keysRead_ = 0;
};

// The frames of a run of the program from its start with these keys.
std::vector<Frame> framesOfRun(std::string_view keys) {
  RecordingPlatform recorder(keys);
  resetRun({.platform = &recorder});
  try {
    mainMenu();
  } catch (const KeysUsedUp&) {
  } catch (const ProgramEnded&) {
  }
  setPlatform(nullptr);
  return std::move(recorder.frames);
}

// ---- The least bytes for a change --------------------------------------

bool isBlank(const Cell& cell) { return cell.character == ' ' || cell.character == 0; }

// A blank shows only its background; anything else its glyph and colours.
bool looksSame(const Cell& a, const Cell& b) {
  if (isBlank(a) && isBlank(b)) return attributeBackground(a.attribute) == attributeBackground(b.attribute);
  return a == b;
}

std::size_t glyphBytes(unsigned char character) {
  std::string text;
  appendUtf8(text, glyphOfCp437(character));
  return text.size();
}

std::size_t digits(int number) { return std::to_string(number).size(); }

// ESC [ row ; column H, or ESC [ H for the top left corner.
std::size_t positionBytes(int row, int column) {
  if (row == 1 && column == 1) return 3;
  return 4 + digits(row) + digits(column);
}

// From `shown` (nothing: a cleared terminal, cursor at the top left) to
// `next`: every cell that looks different is written, each reached by the
// shortest of a full position, a move forward (ESC [ n C), writing the cells
// in between again, or CR and line feeds; changed blanks that run to the
// end of their row, or from there to the end of the screen, in one
// background, may be erased instead (ESC [ K, ESC [ J: three bytes, as a
// back-colour-erase terminal allows); then the cursor is placed when it
// shows.
std::size_t leastBytes(const std::optional<Screen>& shown, const Screen& next) {
  Screen cleared;
  for (auto& row : cleared.cells) row.fill(Cell{' ', 0x00});
  const Screen& before = shown ? *shown : cleared;
  int row = shown ? shown->cursorRow : 1;
  int column = shown ? shown->cursorColumn : 1;  // 81: waiting to wrap after the last column
  std::size_t bytes = 0;
  auto moveTo = [&](int toRow, int toColumn) {
    if (toRow == row && toColumn == column) return;
    std::size_t best = positionBytes(toRow, toColumn);
    if (toRow == row && toColumn > column && column <= screenColumns) {
      const int gap = toColumn - column;
      best = std::min(best, gap == 1 ? std::size_t{3} : 3 + digits(gap));
      std::size_t rewrite = 0;
      for (int between = column; between < toColumn; ++between) rewrite += glyphBytes(next.at(toRow, between).character);
      best = std::min(best, rewrite);
    }
    if (toColumn == 1 && toRow > row) best = std::min(best, static_cast<std::size_t>(1 + toRow - row));
    bytes += best;
    row = toRow;
    column = toColumn;
  };
  auto changed = [&](int r, int c) { return !looksSame(next.at(r, c), before.at(r, c)); };
  // Whether every cell from (r, c) to the end of its row, or of the screen,
  // is a blank like (r, c).
  auto blankToEnd = [&](int r, int c, int lastRow) {
    for (int rr = r; rr <= lastRow; ++rr) {
      for (int cc = rr == r ? c : 1; cc <= screenColumns; ++cc) {
        if (!isBlank(next.at(rr, cc)) || !looksSame(next.at(rr, cc), next.at(r, c))) return false;
      }
    }
    return true;
  };
  // Changed cells from (r, c) to the end of the row, or of the screen.
  auto changesToEnd = [&](int r, int c, int lastRow) {
    std::size_t count = 0;
    for (int rr = r; rr <= lastRow; ++rr) {
      for (int cc = rr == r ? c : 1; cc <= screenColumns; ++cc) count += changed(rr, cc) ? 1 : 0;
    }
    return count;
  };
  for (int r = 1; r <= screenRows; ++r) {
    for (int c = 1; c <= screenColumns; ++c) {
      if (!changed(r, c)) continue;
      const Cell& cell = next.at(r, c);
      if (isBlank(cell) && blankToEnd(r, c, screenRows) && changesToEnd(r, c, screenRows) > 3) {
        moveTo(r, c);
        bytes += 3;
        r = screenRows;
        break;
      }
      if (isBlank(cell) && blankToEnd(r, c, r) && changesToEnd(r, c, r) > 3) {
        moveTo(r, c);
        bytes += 3;
        break;
      }
      moveTo(r, c);
      bytes += glyphBytes(cell.character);
      ++column;
    }
  }
  if (next.cursorShape != CursorShape::hidden) moveTo(next.cursorRow, next.cursorColumn);
  return bytes;
}

// ---- Benchmarks ----------------------------------------------------------

// The frames drawn after `keysRead` keys were read (the answer to the
// last of them; 0: the first frames of the run).
void countStep(benchmark::State& state, std::string_view keys, std::size_t keysRead) {
  const std::vector<Frame> frames = framesOfRun(keys);
  TerminalRenderer atStart(EraseColor::currentBackground);
  atStart.redrawAll({screenRows, screenColumns});
  std::optional<Screen> shown;
  std::optional<Screen> last;
  for (const Frame& frame : frames) {
    if (frame.keysRead < keysRead) {
      atStart.frame(frame.screen);
      shown = frame.screen;
    } else if (frame.keysRead == keysRead) {
      last = frame.screen;
    }
  }
  if (!last) {
    state.SkipWithError("no frame after that key");
    return;
  }
  std::size_t bytes = 0;
  while (state.KeepRunning()) {
    TerminalRenderer renderer = atStart;
    bytes = 0;
    for (const Frame& frame : frames) {
      if (frame.keysRead == keysRead) bytes += renderer.frame(frame.screen).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  const std::size_t least = leastBytes(shown, *last);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["least"] = static_cast<double>(least);
  state.counters["ratio"] = least == 0 ? 0.0 : static_cast<double>(bytes) / static_cast<double>(least);
}

// A character built by hand: the six scores (strength 18/76), HALF-ELF,
// RANGER, level 3, LONGSWORD, CHAIN MAIL; the sheet asks for the name.
constexpr std::string_view buildCharacter =
    "11"
    "118\r76\r"
    "212\r"
    "39\r"
    "415\r"
    "516\r"
    "68\r"
    "7"
    "2"
    "15"
    "23"
    "3"
    "33\r"
    "4"
    "16"
    "22"
    "3"
    "5SIR LANCELOT\r\r";

void FrameFirstMainMenu(benchmark::State& state) { countStep(state, "", 0); }

// Key 9 at the main menu chooses nothing: the screen stays as it is.
void FrameKeyThatChangesNothing(benchmark::State& state) { countStep(state, "9", 1); }

// The level entry shows "? "; typing 3 adds one character.
void FrameOneTypedCharacter(benchmark::State& state) { countStep(state, "33", 2); }

// Key 5 at the main menu, with the character complete: the whole sheet
// replaces the main menu.
void FrameFullCharacterSheet(benchmark::State& state) {
  const std::string keys = std::string(buildCharacter) + "5";
  countStep(state, keys, keys.size());
}

// Every frame of building the character, showing the sheet twice and
// quitting, beside the least bytes of each step added up.
void wholeSession(benchmark::State& state, EraseColor erase) {
  const std::string keys = std::string(buildCharacter) + "5\r8x";
  const std::vector<Frame> frames = framesOfRun(keys);
  std::size_t least = 0;
  std::optional<Screen> shown;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const bool endsStep = i + 1 == frames.size() || frames[i + 1].keysRead != frames[i].keysRead;
    if (!endsStep) continue;
    least += leastBytes(shown, frames[i].screen);
    shown = frames[i].screen;
  }
  std::size_t bytes = 0;
  while (state.KeepRunning()) {
    TerminalRenderer renderer(erase);
    renderer.redrawAll({screenRows, screenColumns});
    bytes = 0;
    for (const Frame& frame : frames) bytes += renderer.frame(frame.screen).size();
    bytes += terminalFarewell.size();  // written as the program ends
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["least"] = static_cast<double>(least);
  state.counters["ratio"] = least == 0 ? 0.0 : static_cast<double>(bytes) / static_cast<double>(least);
  state.counters["keys"] = static_cast<double>(keys.size());
}

void FrameWholeSession(benchmark::State& state) { wholeSession(state, EraseColor::currentBackground); }
void FrameWholeSessionOwnEraseColor(benchmark::State& state) { wholeSession(state, EraseColor::terminalDefault); }

}  // namespace

BENCHMARK(FrameFirstMainMenu);
BENCHMARK(FrameKeyThatChangesNothing);
BENCHMARK(FrameOneTypedCharacter);
BENCHMARK(FrameFullCharacterSheet);
BENCHMARK(FrameWholeSession);
BENCHMARK(FrameWholeSessionOwnEraseColor);
