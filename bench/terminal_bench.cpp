// The terminal layer's pure parts: decoding key bytes and rendering frames,
// beside snprintf as a yardstick.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "terminal_frames/key_decoder.h"
#include "terminal_frames/terminal_renderer.h"
#include "shell/console.h"
#include "testing/expected_screens.h"

namespace {

// One decoder serves the whole run, so the bytes must form complete keys: anything left half-read
// would carry over into the next iteration.
void decodeOnce(benchmark::State& state, std::string_view bytes) {
  KeyDecoder decoder;
  while (state.KeepRunning()) {
    decoder.feed(bytes);
    // front() needs at least one decoded key, so each input has to yield a key from a single feed.
    benchmark::DoNotOptimize(decoder.keys.front());
    // Without this the key list would grow with each iteration and front() would keep returning
    // the first key ever decoded.
    decoder.keys.clear();
  }
}

void KeyDecoderLetter(benchmark::State& state) { decodeOnce(state, "a"); }
// The two bytes are the UTF-8 form of U+00E9, one letter.
void KeyDecoderUtf8Letter(benchmark::State& state) { decodeOnce(state, "\xc3\xa9"); }
void KeyDecoderF5Sequence(benchmark::State& state) { decodeOnce(state, "\x1b[15~"); }
void KeyDecoderCtrlRight(benchmark::State& state) { decodeOnce(state, "\x1b[1;5C"); }

void SnprintfInteger(benchmark::State& state) {
  char text[32];
  int value = 0;
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%d", value++));
    benchmark::ClobberMemory();
  }
}

// Draws through the shared console and returns a copy of its screen, so later printing does not
// alter the frame being measured.
Screen mainMenuScreen() {
  setColor(15);
  clearScreen();
  // The menu's rows as the main menu prints them: the last one without a
  // line end, where the key is read.
  for (std::size_t row = 0; row + 1 < mainMenuRows.size(); ++row) printLine(mainMenuRows[row]);
  printText(mainMenuRows.back());
  return console.screen;
}

void RenderFirstFrame(benchmark::State& state) {
  const Screen screen = mainMenuScreen();
  TerminalRenderer renderer(EraseColor::currentBackground);
  std::size_t bytes = 0;
  while (state.KeepRunning()) {
    // Asked for inside the loop so that each pass pays for a full redraw; RenderUnchangedFrame
    // asks once, before timing.
    renderer.redrawAll({25, 80});
    std::string frame = renderer.frame(screen);
    bytes = frame.size();
    benchmark::DoNotOptimize(frame);
  }
  // The size of the last frame, not a sum over iterations.
  state.counters["bytes"] = static_cast<double>(bytes);
}

void RenderUnchangedFrame(benchmark::State& state) {
  const Screen screen = mainMenuScreen();
  TerminalRenderer renderer(EraseColor::currentBackground);
  renderer.redrawAll({25, 80});
  // Rendered untimed and discarded, so the timed frames follow one of the same screen.
  renderer.frame(screen);
  std::size_t bytes = 0;
  while (state.KeepRunning()) {
    std::string frame = renderer.frame(screen);
    bytes = frame.size();
    benchmark::DoNotOptimize(frame);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void RenderFullScreenOfText(benchmark::State& state) {
  // Every cell changes every frame: the worst case.
  Screen screens[2];
  for (int which = 0; which < 2; ++which) {
    for (int row = 1; row <= screenRows; ++row) {
      for (int column = 1; column <= screenColumns; ++column) {
        // The two screens are one letter apart in each cell: row 1, column 1 holds 'C' (2 % 26) in
        // the first and 'D' in the second.
        screens[which].at(row, column) = Cell{static_cast<std::uint8_t>('A' + (row + column + which) % 26), 15};
      }
    }
  }
  TerminalRenderer renderer(EraseColor::currentBackground);
  renderer.redrawAll({25, 80});
  int which = 0;
  while (state.KeepRunning()) {
    std::string frame = renderer.frame(screens[which]);
    benchmark::DoNotOptimize(frame);
    // Alternates 0 and 1; repeating one screen would leave nothing changed.
    which ^= 1;
  }
}

}  // namespace

BENCHMARK(KeyDecoderLetter);
BENCHMARK(KeyDecoderUtf8Letter);
BENCHMARK(KeyDecoderF5Sequence);
BENCHMARK(KeyDecoderCtrlRight);
BENCHMARK(SnprintfInteger);
BENCHMARK(RenderFirstFrame);
BENCHMARK(RenderUnchangedFrame);
BENCHMARK(RenderFullScreenOfText);
