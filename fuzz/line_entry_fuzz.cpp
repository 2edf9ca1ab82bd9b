// inputLine driven by any sequence of key texts in the headless console:
// the edited line never grows past 255 characters, the cursor never leaves
// the screen, and every line converts to a value or a refusal.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "main_menu/run_state.h"
#include "testing/headless_platform.h"
#include "shell/console.h"
#include "shell/line_conversion.h"
#include "shell/line_editor.h"
#include "shell/line_entry.h"

namespace {

void checkCursor(const Screen& screen) {
  if (screen.cursorRow < 1 || screen.cursorRow > screenRows) std::abort();
  if (screen.cursorColumn < 1 || screen.cursorColumn > screenColumns) std::abort();
}

// Byte 0 and the byte after it make an extended key; any other byte is one
// character key.
void queueKeys(HeadlessPlatform& headless, std::string_view data) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\0' && i + 1 < data.size()) {
      headless.press(KeyText{'\0', data[i + 1]});
      ++i;
    } else {
      headless.press(KeyText(1, data[i]));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view keys(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The editor alone, key by key.
  EntryLine line;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    KeyText key = keys[i] == '\0' && i + 1 < keys.size() ? KeyText{'\0', keys[++i]} : KeyText(1, keys[i]);
    (void)editLine(line, key);
    if (line.text.size() > longestEntryLine || line.position > line.text.size()) std::abort();
    ConvertedLine converted = convertLine(data[0] & 1 ? LineKind::text : LineKind::number, line.text);
    if (!converted.usable && !converted.message.empty() && converted.message != "Overflow" &&
        converted.message != "Type mismatch") {
      std::abort();
    }
  }

  // The whole entry on the screen, from a start position chosen by the
  // first byte.
  HeadlessPlatform headless;
  resetRun({.platform = &headless});
  moveCursor(1 + data[0] % 24, 1 + (data[0] / 24) % 80);
  queueKeys(headless, keys);
  try {
    (void)inputLine(data[0] & 1 ? LineKind::text : LineKind::number);
  } catch (const KeysExhausted&) {
  } catch (const ProgramExit&) {
  }
  for (const Screen& screen : headless.waits) checkCursor(screen);
  checkCursor(console.screen);
  setPlatform(nullptr);
  return 0;
}
