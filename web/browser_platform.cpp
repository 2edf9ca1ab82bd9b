#include "web/browser_platform.h"

#include <emscripten.h>

#include <cctype>
#include <string>

#include "platform/local_clock.h"
#include "shell/console.h"
#include "web/page_contract.h"

namespace {

// A busy count step of a warning's pause, as on the terminal.
constexpr int pauseStepMicroseconds = 500;

class BrowserPlatform final : public Platform {
 public:
  void present(const Screen& screen) override {
    pageDrawFrame(screen, console.clears);
  }

  void bell() override { pageBell(); }

  KeyText pollKey() override { return pageTakeKey(); }

  std::optional<KeyText> waitKey() override {
    for (;;) {
      KeyText key = pollKey();
      if (!key.empty()) return key;
      pageKeyArrival();
    }
  }

  void discardKeys() override { pageDiscardKeys(); }

  void lineEntryBegins(LineEntryKind kind) override { pageLineEntryBegins(kind); }
  void lineEntryEnds() override { pageLineEntryEnds(); }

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
    pageRunEnded(status, notice_);
  }

 private:
  std::string notice_;
};

}  // namespace

std::unique_ptr<Platform> makeBrowserPlatform() { return std::make_unique<BrowserPlatform>(); }
