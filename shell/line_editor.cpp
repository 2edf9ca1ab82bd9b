#include "shell/line_editor.h"

#include <array>

namespace {

enum class Command {
  type,          // the key's character goes into the line
  enter,
  backspace,
  deleteHere,
  left,
  right,
  home,
  end,
  wordLeft,
  wordRight,
  deleteToEnd,
  erase,
  toggleInsert,
  tab,
  insertOff,     // Ctrl+J: nothing but leaving insert mode
  nothing,       // function keys
  breakKey,
  bell,
};

// The control codes 0 to 31. Several Ctrl letters type themselves like
// printable characters; the unlisted ones (Ctrl+G, Ctrl+L, Ctrl+T...) mean
// nothing and ring the bell.
constexpr std::array<Command, 32> controlCommands = [] {
  std::array<Command, 32> commands{};
  commands.fill(Command::bell);
  for (int code : {1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26}) commands[static_cast<std::size_t>(code)] = Command::type;
  commands[2] = Command::wordLeft;       // Ctrl+B
  commands[3] = Command::breakKey;       // Ctrl+C
  commands[5] = Command::deleteToEnd;    // Ctrl+E
  commands[6] = Command::wordRight;      // Ctrl+F
  commands[8] = Command::backspace;      // Backspace, Ctrl+H
  commands[9] = Command::tab;            // Tab, Ctrl+I
  commands[10] = Command::insertOff;     // Ctrl+J
  commands[11] = Command::home;          // Ctrl+K
  commands[13] = Command::enter;         // Enter, Ctrl+M
  commands[14] = Command::end;           // Ctrl+N
  commands[18] = Command::toggleInsert;  // Ctrl+R
  commands[21] = Command::erase;         // Ctrl+U
  commands[27] = Command::erase;         // Escape
  commands[28] = Command::right;         // Ctrl+backslash
  commands[29] = Command::left;          // Ctrl+right bracket
  return commands;
}();

struct ExtendedBinding {
  int scanCode;
  Command command;
};

// Extended keys (code 0 and a scan code). F1 to F12 do nothing; every
// other extended key, the shifted and controlled F keys included, rings
// the bell.
constexpr ExtendedBinding extendedBindings[] = {
    {71, Command::home},          {75, Command::left},        {77, Command::right},
    {79, Command::end},           {82, Command::toggleInsert}, {83, Command::deleteHere},
    {115, Command::wordLeft},     {116, Command::wordRight},  {117, Command::deleteToEnd},
    {59, Command::nothing},       {60, Command::nothing},     {61, Command::nothing},
    {62, Command::nothing},       {63, Command::nothing},     {64, Command::nothing},
    {65, Command::nothing},       {66, Command::nothing},     {67, Command::nothing},
    {68, Command::nothing},       {133, Command::nothing},    {134, Command::nothing},
};

Command commandFor(const KeyText& key) {
  if (key.size() == 1) {
    auto code = static_cast<unsigned char>(key[0]);
    return code < controlCommands.size() ? controlCommands[code] : Command::type;
  }
  if (isExtendedKey(key)) {
    int scanCode = static_cast<unsigned char>(key[1]);
    for (const ExtendedBinding& binding : extendedBindings) {
      if (binding.scanCode == scanCode) return binding.command;
    }
  }
  return Command::bell;
}

bool switchesInsertOff(Command command) {
  switch (command) {
    case Command::left:
    case Command::right:
    case Command::home:
    case Command::end:
    case Command::wordLeft:
    case Command::wordRight:
    case Command::deleteToEnd:
    case Command::erase:
    case Command::insertOff:
      return true;
    default:
      return false;
  }
}

bool isWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Overwrites the character at the edit position, or inserts (insert mode,
// or at the end of the line). False when the line is full.
bool typeCharacter(EntryLine& line, char c) {
  bool replaces = !line.insertMode && line.position < line.text.size();
  if (!replaces && line.text.size() >= longestEntryLine) return false;
  if (replaces) {
    line.text[line.position] = c;
  } else {
    line.text.insert(line.position, 1, c);
  }
  ++line.position;
  return true;
}

std::size_t startOfWordBefore(const EntryLine& line) {
  std::size_t p = line.position;
  while (p > 0 && !isWordCharacter(line.text[p - 1])) --p;
  while (p > 0 && isWordCharacter(line.text[p - 1])) --p;
  return p;
}

std::size_t startOfNextWord(const EntryLine& line) {
  std::size_t p = line.position;
  while (p < line.text.size() && isWordCharacter(line.text[p])) ++p;
  while (p < line.text.size() && !isWordCharacter(line.text[p])) ++p;
  return p;
}

}  // namespace

KeyEffect editLine(EntryLine& line, const KeyText& key) {
  Command command = commandFor(key);
  if (switchesInsertOff(command)) line.insertMode = false;
  std::string& text = line.text;

  switch (command) {
    case Command::type:
      return typeCharacter(line, key[0]) ? KeyEffect::edited : KeyEffect::bell;
    case Command::enter:
      return KeyEffect::enter;
    case Command::breakKey:
      return KeyEffect::breakKey;
    case Command::bell:
      return KeyEffect::bell;
    case Command::backspace:
      if (line.position > 0) {
        text.erase(--line.position, 1);
      } else if (!text.empty()) {
        text.erase(0, 1);  // at the start it takes the character under the cursor
      }
      break;
    case Command::deleteHere:
      if (line.position < text.size()) text.erase(line.position, 1);
      break;
    case Command::left:
      if (line.position > 0) --line.position;
      break;
    case Command::right:
      if (line.position < text.size()) {
        ++line.position;
      } else if (!typeCharacter(line, ' ')) {
        return KeyEffect::bell;
      }
      break;
    case Command::home:
      line.position = 0;
      break;
    case Command::end:
      line.position = text.size();
      break;
    case Command::wordLeft:
      line.position = startOfWordBefore(line);
      break;
    case Command::wordRight:
      line.position = startOfNextWord(line);
      break;
    case Command::deleteToEnd:
      text.erase(line.position);
      break;
    case Command::erase:
      text.clear();
      line.position = 0;
      break;
    case Command::toggleInsert:
      line.insertMode = !line.insertMode;
      break;
    case Command::tab:
      for (std::size_t blanks = 8 - line.position % 8; blanks > 0; --blanks) {
        if (!typeCharacter(line, ' ')) return KeyEffect::bell;
      }
      break;
    case Command::insertOff:
    case Command::nothing:
      break;
  }
  return KeyEffect::edited;
}
