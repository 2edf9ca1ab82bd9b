#include "files/load_save_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "files/character_file_format.h"
#include "files/file_path.h"
#include "files/open_character_file.h"
#include "files/recovery.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "shell/line_entry.h"

namespace {

struct LoadSaveEntry {
  std::string_view line;
  void (*command)();  // nothing: back to the main menu
};

constexpr std::array<LoadSaveEntry, 3> entries = {{
    {"1) SAVE CHARACTER", saveCharacter},
    {"2) LOAD CHARACTER", loadCharacter},
    {"3) RETURN TO MAIN MENU", nullptr},
}};

constexpr int promptRow = 5;
constexpr int colorOfLoadQuestion = 19;  // cyan, blinking

}  // namespace

void loadSaveMenu() {
  clearScreen();
  for (const LoadSaveEntry& entry : entries) printLine(entry.line);
  printLine("");
  printLine("WHICH:");
  // Keys that choose nothing are ignored; the screen is not redrawn.
  int choice = 0;
  do {
    moveCursor(promptRow, 7);
    choice = readMenuKey();
  } while (choice < 1 || choice > static_cast<int>(entries.size()));
  if (auto command = entries[static_cast<std::size_t>(choice) - 1].command) command();
}

void saveCharacter() {
  clearScreen();
  CharacterFile& file = openCharacterFile(characterFileName(record.name), FileMode::writing);
  writeCharacterFile(record, file);
  closeCharacterFile();
  noteCharacterKept();
}

void loadCharacter() {
  // The menu stays on the screen under the question.
  setColor(colorOfLoadQuestion);
  moveCursor(12, 23);
  printLine("INPUT NAME OF PREVIOUS CHARACTER");
  std::string typed = inputText();
  // The typed name only chooses the file; the name loaded is the file's.
  CharacterFile& file = openCharacterFile(characterFileName(typed), FileMode::reading);
  noteLoadStarting();
  readCharacterFile(file, record);
  closeCharacterFile();
  noteCharacterKept();
}
