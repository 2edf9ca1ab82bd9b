/*
 * Keys are taken from the front of a queue that the test fills at the back, and the latest frame
 * is kept for waits to record.
 */
#include "testing/headless_platform.h"

void HeadlessPlatform::type(std::string_view text) {
  for (char c : text) keys.emplace_back(1, c);
}

void HeadlessPlatform::press(const KeyText& key) { keys.push_back(key); }

void HeadlessPlatform::present(const Screen& screen) {
  ++frames;
  lastFrame = screen;
}

KeyText HeadlessPlatform::pollKey() {
  if (keys.empty()) return {};
  KeyText key = keys.front();
  keys.pop_front();
  return key;
}

std::optional<KeyText> HeadlessPlatform::waitKey() {
  // Recorded first, so a wait that finds no key still leaves its screen.
  waits.push_back(lastFrame);
  if (keys.empty()) {
    if (endOfInputIsReported) return std::nullopt;
    throw KeysExhausted{};
  }
  return pollKey();
}

void HeadlessPlatform::discardKeys() {
  ++discards;
  keys.clear();
}

