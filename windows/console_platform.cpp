// The platform in a Windows console: the screen is the console's output
// buffer (CONOUT$) in virtual-terminal mode, so the terminal renderer's
// frames draw it; keys are the console's input records; the console is
// always handed back with the modes, code pages, colours and cursor it had.
#include "windows/console_platform.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#ifdef QUARTOK_KEY_RECORD_LOG
#include <cstdio>
#endif

#include "platform/emergency_steps.h"
#include "platform/local_clock.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_charset.h"
#include "windows/console_drawing.h"
#include "windows/cp437_console_charset.h"
#include "windows/console_keys.h"

namespace {

using Clock = std::chrono::steady_clock;

// ---- The console as it was found --------------------------------------------

struct SavedConsole {
  HANDLE input = INVALID_HANDLE_VALUE;   // the console's keyboard, when standard input is it
  HANDLE screen = INVALID_HANDLE_VALUE;  // CONOUT$, when there is a console
  bool inputModeSaved = false;
  DWORD inputMode = 0;
  bool outputModeSaved = false;
  DWORD outputMode = 0;
  UINT outputCodePage = 0;
  UINT inputCodePage = 0;
  bool cursorSaved = false;
  CONSOLE_CURSOR_INFO cursor{};
  bool attributesSaved = false;
  WORD attributes = 0;
};

SavedConsole saved;
HANDLE breakEvent = nullptr;  // set by the control handler for Ctrl+C

#ifdef QUARTOK_KEY_RECORD_LOG
// A build for finding out what a console delivers: every key record and
// control event, and the key text made of it, appended to KEYS.LOG.
void logInput(const std::string& line) {
  static std::FILE* log = std::fopen("KEYS.LOG", "a");
  if (log == nullptr) return;
  std::fputs((line + "\n").c_str(), log);
  std::fflush(log);
}
std::string hexOf(std::string_view bytes) {
  std::string hex;
  for (unsigned char byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X ", byte);
    hex += digits;
  }
  return hex;
}
#endif

void writeAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    if (!WriteFile(handle, bytes.data(), size, &written, nullptr) || written == 0) return;
    bytes.remove_prefix(written);
  }
}

// Gives the console back as it was found; safe to call more than once.
void restoreConsole() {
  if (saved.screen != INVALID_HANDLE_VALUE) {
    writeAll(saved.screen, terminalFarewell);
    if (saved.attributesSaved) SetConsoleTextAttribute(saved.screen, saved.attributes);
    if (saved.cursorSaved) SetConsoleCursorInfo(saved.screen, &saved.cursor);
    if (saved.outputModeSaved) SetConsoleMode(saved.screen, saved.outputMode);
  }
  if (saved.inputModeSaved) SetConsoleMode(saved.input, saved.inputMode);
  if (saved.outputCodePage != 0) SetConsoleOutputCP(saved.outputCodePage);
  if (saved.inputCodePage != 0) SetConsoleCP(saved.inputCodePage);
}

// Ctrl+C reaches the program as the console's control event where the
// console keeps its break key (wine's does); it is the key Ctrl+C. Closing
// the window, logging off and shutting down end the run as a hang-up does
// on a terminal: the unfinished save goes and the console is restored.
BOOL WINAPI onControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
#ifdef QUARTOK_KEY_RECORD_LOG
      logInput("control event Ctrl+C");
#endif
      SetEvent(breakEvent);
      return TRUE;
    case CTRL_BREAK_EVENT:
      return TRUE;  // gives no key
    default:
      runEmergencySteps();  // e.g. a save's temporary file goes
      restoreConsole();
      ExitProcess(129);
  }
}

// ---- The console's size -------------------------------------------------------

TerminalSize consoleSize(HANDLE screen) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info)) return {};
  return {info.srWindow.Bottom - info.srWindow.Top + 1, info.srWindow.Right - info.srWindow.Left + 1};
}

// The code page the console shows: 437 stays (each character one byte);
// any other becomes UTF-8.
TerminalCharset consoleCharset() {
  if (saved.screen == INVALID_HANDLE_VALUE) return utf8Charset();
  if (GetConsoleOutputCP() == 437) return cp437ConsoleCharset();
  SetConsoleOutputCP(CP_UTF8);
  return utf8Charset();
}

// Whether the program is the only one in its console: started from a
// window of its own (a double-click), not from a command prompt.
bool consoleIsOwn() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

// ---- The platform ---------------------------------------------------------------

class ConsolePlatform final : public Platform {
 public:
  ConsolePlatform(bool keysFromConsole, bool ownConsole)
      : keysFromConsole_(keysFromConsole),
        ownConsole_(ownConsole),
        charset_(consoleCharset()),
        drawing_(charset_, consoleSize(saved.screen)) {}

  void present(const Screen& screen) override {
    if (keysFromConsole_) takeConsoleInput();  // a resize meanwhile redraws
    write(drawing_.present(screen));
  }

  void bell() override {
    if (saved.screen != INVALID_HANDLE_VALUE) writeAll(saved.screen, "\a");
  }

  KeyText pollKey() override {
    if (keys_.empty()) {
      if (keysFromConsole_) {
        takeConsoleInput();
        takeBreak();
      }
    }
    return takeKey();
  }

  std::optional<KeyText> waitKey() override {
    while (keys_.empty() && !inputEnded_) {
      if (keysFromConsole_) {
        waitForInput(INFINITE);
      } else {
        readRedirectedInput();
      }
    }
    if (keys_.empty()) return std::nullopt;
    return takeKey();
  }

  void discardKeys() override {
    if (keysFromConsole_) {
      takeConsoleInput();
      ResetEvent(breakEvent);
    }
    keys_.clear();
    if (!keysFromConsole_) redirectedBytes_.clear();
  }

  void pause(int steps) override { sleepFor(std::chrono::microseconds(500) * steps); }
  void sleepMilliseconds(int milliseconds) override { sleepFor(std::chrono::milliseconds(milliseconds)); }

  TimeOfDay timeOfDay() override { return localTimeOfDay(); }

  bool inputIsConsole() override { return keysFromConsole_; }
  bool outputIsConsole() override {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
  }

  void writeStandardOutput(std::string_view bytes) override { writeAll(GetStdHandle(STD_OUTPUT_HANDLE), bytes); }

  void leaveMessage(std::string_view line) override { messagesAtExit_.emplace_back(line); }

  [[noreturn]] void exitProgram(int status) override {
    restoreConsole();
    if (!messagesAtExit_.empty()) {
      for (const std::string& line : messagesAtExit_) {
        writeAll(GetStdHandle(STD_ERROR_HANDLE), "quartok: " + line + "\r\n");
      }
      // A window of the program's own would close with the message.
      if (ownConsole_ && keysFromConsole_) waitForAnyKey();
    }
    std::exit(status);
  }

 private:
  const bool keysFromConsole_;
  const bool ownConsole_;
  bool inputEnded_ = false;
  std::vector<std::string> messagesAtExit_;  // a printed file's, the recovery file's
  std::deque<KeyText> keys_;
  std::string redirectedBytes_;  // a 0 byte waiting for its partner

  const TerminalCharset charset_;
  ConsoleDrawing drawing_;
  std::optional<CursorShape> shownCursor_;  // what the console was last told

  KeyText takeKey() {
    if (keys_.empty()) return {};
    KeyText key = std::move(keys_.front());
    keys_.pop_front();
    if (key == "\x0c") repaintAll();  // Ctrl+L repaints, then counts as a key
    return key;
  }

  // The drawing's bytes, after the console's own cursor is set to match.
  void write(const std::string& bytes) {
    if (saved.screen == INVALID_HANDLE_VALUE) return;
    if (std::optional<CursorShape> shape = drawing_.cursor()) showCursor(*shape);
    if (!bytes.empty()) writeAll(saved.screen, bytes);
  }

  // The console's own cursor follows the frame's: a console keeps its
  // cursor's shape and visibility apart from the escape sequences (wine's
  // shows the cursor again at each write unless told so).
  void showCursor(CursorShape shape) {
    if (shownCursor_ == shape) return;
    shownCursor_ = shape;
    CONSOLE_CURSOR_INFO cursor{};
    cursor.bVisible = shape != CursorShape::hidden;
    cursor.dwSize = shape == CursorShape::block ? 100 : 25;
    SetConsoleCursorInfo(saved.screen, &cursor);
  }

  void repaintAll() { write(drawing_.repaint(consoleSize(saved.screen))); }

  // Takes every waiting input record: keys to the queue, a new buffer size
  // redraws (the same size changes nothing); mouse, menu and focus records
  // are dropped.
  void takeConsoleInput() {
    bool resized = false;
    for (;;) {
      DWORD waiting = 0;
      if (!GetNumberOfConsoleInputEvents(saved.input, &waiting) || waiting == 0) break;
      INPUT_RECORD records[64];
      DWORD count = 0;
      if (!ReadConsoleInputW(saved.input, records, 64, &count) || count == 0) break;
      for (DWORD i = 0; i < count; ++i) {
        const INPUT_RECORD& record = records[i];
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
        if (record.EventType != KEY_EVENT) continue;
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        ConsoleKeyEvent event{key.bKeyDown != 0, key.wVirtualKeyCode, key.wVirtualScanCode,
                              static_cast<char16_t>(key.uChar.UnicodeChar), key.dwControlKeyState};
        KeyText text = keyOfConsoleEvent(event);
#ifdef QUARTOK_KEY_RECORD_LOG
        char fields[128];
        std::snprintf(fields, sizeof fields, "key down=%d vk=%02X scan=%02X char=%04X ctrl=%04X repeat=%u -> ",
                      key.bKeyDown ? 1 : 0, key.wVirtualKeyCode, key.wVirtualScanCode,
                      static_cast<unsigned>(key.uChar.UnicodeChar), static_cast<unsigned>(key.dwControlKeyState),
                      key.wRepeatCount);
        logInput(fields + hexOf(text));
#endif
        if (text.empty()) continue;
        for (WORD repeat = std::max<WORD>(key.wRepeatCount, 1); repeat > 0; --repeat) keys_.push_back(text);
      }
    }
    if (resized) write(drawing_.resize(consoleSize(saved.screen)));
  }

  // A Ctrl+C event since the last look, as the key it is.
  void takeBreak() {
    if (WaitForSingleObject(breakEvent, 0) == WAIT_OBJECT_0) breakAfterQueuedKeys();
  }

  // A console that gives Ctrl+C only as its control event (wine's) can
  // deliver it ahead of keys typed before it that are still on their way
  // to the input records: those are taken first, until the input has been
  // quiet for a moment, and the break follows them.
  void breakAfterQueuedKeys() {
    constexpr DWORD quietMilliseconds = 150;
    takeConsoleInput();
    for (int look = 0; look < 20 && WaitForSingleObject(saved.input, quietMilliseconds) == WAIT_OBJECT_0; ++look) {
      takeConsoleInput();
    }
    keys_.push_back("\x03");
  }

  // Sleeps in the system until input or a break arrives, or the time is up.
  void waitForInput(DWORD milliseconds) {
    HANDLE handles[2] = {saved.input, breakEvent};
    const DWORD woken = WaitForMultipleObjects(2, handles, FALSE, milliseconds);
    if (woken == WAIT_OBJECT_0) takeConsoleInput();
    if (woken == WAIT_OBJECT_0 + 1) breakAfterQueuedKeys();  // an auto-reset event
    if (woken == WAIT_FAILED) inputEnded_ = true;
  }

  void readRedirectedInput() {
    char buffer[4096];
    DWORD count = 0;
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &count, nullptr) || count == 0) {
      inputEnded_ = true;  // the end of a file, or a closed pipe
      return;
    }
    redirectedBytes_.append(buffer, count);
    takeRedirectedKeys(redirectedBytes_, keys_);
  }

  // Sleeps without giving keys to anyone: they stay queued, in order;
  // only a resize is acted on, by redrawing.
  void sleepFor(Clock::duration length) {
    const Clock::time_point end = Clock::now() + length;
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
      if (keysFromConsole_) {
        waitForInput(static_cast<DWORD>(left.count()));
      } else {
        Sleep(static_cast<DWORD>(left.count()));
      }
    }
  }

  // The last screen of a window of the program's own stays until a key.
  void waitForAnyKey() {
    FlushConsoleInputBuffer(saved.input);
    for (;;) {
      INPUT_RECORD record{};
      DWORD count = 0;
      if (!ReadConsoleInputW(saved.input, &record, 1, &count)) return;
      if (count == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
    }
  }
};

// The console modes the program runs in.
constexpr DWORD screenMode = ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
// Keys as records, resizes reported; no line editing, echo or processed
// Ctrl+C (it arrives as a key or as the control event).
constexpr DWORD keyboardMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;

}  // namespace

std::unique_ptr<Platform> startConsolePlatform() {
  breakEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  const bool keysFromConsole = input != nullptr && input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode) != 0;
  HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  DWORD screenModeFound = 0;
  if (screen != INVALID_HANDLE_VALUE && !GetConsoleMode(screen, &screenModeFound)) {
    CloseHandle(screen);
    screen = INVALID_HANDLE_VALUE;
  }
  const bool ownConsole = screen != INVALID_HANDLE_VALUE && consoleIsOwn();

  if (screen != INVALID_HANDLE_VALUE) {
    if (!SetConsoleMode(screen, screenModeFound | screenMode)) {
      if (keysFromConsole || GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) {
        writeAll(GetStdHandle(STD_ERROR_HANDLE),
                 "quartok: this console cannot place the cursor by escape sequences; QUARTOK needs Windows 10 or later\r\n");
        std::exit(1);
      }
      // Keys and output both redirected: a scripted run needs no screen.
      CloseHandle(screen);
      screen = INVALID_HANDLE_VALUE;
    } else {
      saved.screen = screen;
      saved.outputMode = screenModeFound;
      saved.outputModeSaved = true;
      saved.outputCodePage = GetConsoleOutputCP();
      saved.inputCodePage = GetConsoleCP();
      CONSOLE_SCREEN_BUFFER_INFO info{};
      if (GetConsoleScreenBufferInfo(screen, &info)) {
        saved.attributes = info.wAttributes;
        saved.attributesSaved = true;
      }
      saved.cursorSaved = GetConsoleCursorInfo(screen, &saved.cursor) != 0;
    }
  }
  if (keysFromConsole) {
    saved.input = input;
    saved.inputMode = mode;
    GetConsoleMode(input, &saved.inputMode);
    saved.inputModeSaved = true;
    SetConsoleMode(input, keyboardMode | (saved.inputMode & ENABLE_QUICK_EDIT_MODE));
  }
  SetConsoleCtrlHandler(onControlEvent, TRUE);
  return std::make_unique<ConsolePlatform>(keysFromConsole, ownConsole);
}
