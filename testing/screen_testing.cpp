/*
 * Gives each screen test a fresh headless platform and run state, and turns the ways a run can end
 * into a RunResult. The row and colour helpers read a screen cell by cell, with rows and columns
 * counted from 1.
 */
#include "testing/screen_testing.h"

#include "files/open_character_file.h"
#include "main_menu/run_state.h"

std::string rowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= screenColumns; ++column) text += static_cast<char>(screen.at(row, column).character);
  return text;
}

std::string rowTrimmed(const Screen& screen, int row) {
  std::string text = rowText(screen, row);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text goes.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int cellColor(const Screen& screen, int row, int column) {
  std::uint8_t attribute = screen.at(row, column).attribute;
  // Blinking adds 16: foreground 7 blinking gives 23.
  return attributeForeground(attribute) + (attributeBlinks(attribute) ? 16 : 0);
}

void ScreenTest::SetUp() { reset(); }

void ScreenTest::TearDown() {
  // Must come before the platform is removed, as reset installs it again.
  reset();
  setPlatform(nullptr);
}

void ScreenTest::reset() {
  headless = HeadlessPlatform();
  setPlatform(&headless);
  // A file a case left open is closed; an unfinished save leaves no file.
  abandonCharacterFile();
  resetRun({.platform = &headless});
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

std::string ScreenTest::reportOf(const std::function<void()>& command) {
  RunResult result = run(command);
  if (result.returned) return "";
  EXPECT_EQ(result.exitStatus, 1);
  std::string line = headless.standardOutput;
  // Drops two bytes at each end: 10 bytes leave the middle 6.
  if (line.size() >= 4) line = line.substr(2, line.size() - 4);
  return line;
}
