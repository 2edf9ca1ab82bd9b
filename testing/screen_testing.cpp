/*
 * Reads screen cells back as text and numbers, and runs screen procedures against a scripted
 * console. The fixture puts the program's global state back before and after each test, and run()
 * turns the two exceptions that end a procedure early into fields of its result.
 */
#include "testing/screen_testing.h"

#include "abilities/roll_abilities.h"
#include "files/open_character_file.h"
#include "files/recovery.h"
#include "platform/file_system.h"
#include "platform/print_spooler.h"
#include "sheet/printer.h"
#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "shell/program_end.h"
#include "shell/random_generator.h"

std::string rowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= screenColumns; ++column) text += static_cast<char>(screen.at(row, column).character);
  return text;
}

std::string rowTrimmed(const Screen& screen, int row) {
  std::string text = rowText(screen, row);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int cellColor(const Screen& screen, int row, int column) {
  std::uint8_t attribute = screen.at(row, column).attribute;
  // Foreground 12 with blink gives 28.
  return attributeForeground(attribute) + (attributeBlinks(attribute) ? 16 : 0);
}

void ScreenTest::SetUp() { reset(); }

void ScreenTest::TearDown() {
  reset();
  // The headless platform is a member of the fixture, so the global pointer to it must be cleared
  // before it is destroyed.
  setPlatform(nullptr);
}

void ScreenTest::reset() {
  headless = HeadlessPlatform();
  setPlatform(&headless);
  // A file a case left open is closed; an unfinished save leaves no file.
  abandonCharacterFile();
  clearClosingSteps();
  setFailureStep(nullptr);
  setFileSystem(nullptr);
  recovery = {};
  record = {};
  console = {};
  menuChoice = 0;
  randomGenerator = {};
  rollSet = {};
  printer = Printer{};
  setPrintSpooler(nullptr);
}

RunResult ScreenTest::run(const std::function<void()>& screen) {
  RunResult result;
  try {
    screen();
    result.returned = true;
  } catch (const KeysExhausted&) {
    result.keysExhausted = true;
  } catch (const ProgramExit& exit) {
    result.exitStatus = exit.status;
  }
  return result;
}
