#include "web/browser_platform.h"

#include <emscripten.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/local_clock.h"

// The page script keeps the key queue and draws the frames; these are the
// calls into it. The object Module.page is the page's side of the program.

EM_JS(void, pageDrawFrame, (const void* cells, int cursorRow, int cursorColumn, int cursorShape), {
  Module.page.drawFrame(HEAPU8.subarray(cells, cells + 4000), cursorRow, cursorColumn, cursorShape);
});

EM_JS(int, pageTakeKey, (char* out), {
  const key = Module.page.takeKey();
  if (!key) return 0;
  for (let i = 0; i < key.length; i++) HEAPU8[out + i] = key[i];
  return key.length;
});

EM_JS(void, pageDiscardKeys, (), { Module.page.discardKeys(); });

EM_JS(void, pageBell, (), { Module.page.bell(); });

// Suspends the program until a key is queued; no timer runs meanwhile.
EM_ASYNC_JS(void, pageKeyArrival, (), { await Module.page.keyArrival(); });

// The run is over: the page keeps the screen and starts the next run on a
// new key. This instance of the program is never resumed.
EM_ASYNC_JS(void, pageRunEnded, (int status, const char* notice, int size), {
  Module.page.runEnded(status, size > 0 ? UTF8ToString(notice, size) : "");
  await new Promise(() => {});
});

namespace {

// A busy count step of a warning's pause, as on the terminal.
constexpr int pauseStepMicroseconds = 500;

class BrowserPlatform final : public Platform {
 public:
  void present(const Screen& screen) override {
    static_assert(sizeof(screen.cells) == 4000, "the page reads 80 x 25 cells of two bytes");
    pageDrawFrame(screen.cells.data(), screen.cursorRow, screen.cursorColumn, static_cast<int>(screen.cursorShape));
  }

  void bell() override { pageBell(); }

  KeyText pollKey() override {
    char bytes[2];
    const int size = pageTakeKey(bytes);
    return KeyText(bytes, static_cast<std::size_t>(size));
  }

  std::optional<KeyText> waitKey() override {
    for (;;) {
      KeyText key = pollKey();
      if (!key.empty()) return key;
      pageKeyArrival();
    }
  }

  void discardKeys() override { pageDiscardKeys(); }

  void pause(int steps) override {
    if (steps > 0) emscripten_sleep(static_cast<unsigned>(steps / (1000 / pauseStepMicroseconds)));
  }

  void sleepMilliseconds(int milliseconds) override {
    if (milliseconds > 0) emscripten_sleep(static_cast<unsigned>(milliseconds));
  }

  TimeOfDay timeOfDay() override { return localTimeOfDay(); }

  // The player sits at the page: the report shows on the screen and waits.
  bool inputIsConsole() override { return true; }
  bool outputIsConsole() override { return true; }
  void writeStandardOutput(std::string_view) override {}

  // What a terminal would write on standard error at the end (that the
  // unsaved character was kept) is shown in the page's bar instead, as a
  // sentence of its own: "The unsaved character was kept in ...".
  void leaveMessage(std::string_view line) override {
    notice_ = line;
    if (!notice_.empty()) {
      notice_[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(notice_[0])));
      notice_ += '.';
    }
  }

  [[noreturn]] void exitProgram(int status) override {
    pageRunEnded(status, notice_.data(), static_cast<int>(notice_.size()));
    std::abort();  // never resumed
  }

 private:
  std::string notice_;
};

}  // namespace

std::unique_ptr<Platform> makeBrowserPlatform() { return std::make_unique<BrowserPlatform>(); }
