#include "files/character_file_format.h"

#include <array>
#include <new>

#include "shell/call_sites.h"
#include "shell/fatal_error.h"
#include "shell/number_parse.h"

namespace {

// One line of the file: a text field or a number field of the record.
struct FileLine {
  std::string CharacterRecord::*text;
  Number CharacterRecord::*number;
};

// The order of the lines, which is not the order of the record.
constexpr std::array<FileLine, 15> fileLines = {{
    {&CharacterRecord::name, nullptr},
    {nullptr, &CharacterRecord::strength},
    {nullptr, &CharacterRecord::intelligence},
    {nullptr, &CharacterRecord::wisdom},
    {nullptr, &CharacterRecord::dexterity},
    {nullptr, &CharacterRecord::constitution},
    {nullptr, &CharacterRecord::charisma},
    {nullptr, &CharacterRecord::hitPoints},
    {&CharacterRecord::armorName, nullptr},
    {&CharacterRecord::weaponName, nullptr},
    {&CharacterRecord::race, nullptr},
    {&CharacterRecord::characterClass, nullptr},
    {nullptr, &CharacterRecord::armorClass},
    {nullptr, &CharacterRecord::exceptionalStrength},
    {nullptr, &CharacterRecord::level},
}};

constexpr int blank = ' ';
constexpr int comma = ',';
constexpr int quote = '"';
constexpr int carriageReturn = '\r';
constexpr int lineFeed = '\n';
constexpr int nul = 0;

int firstByteAfterBlanks(CharacterFile& file) {
  int byte;
  do byte = file.nextByte();
  while (byte == blank);
  return byte;
}

// After a carriage return that ended a field: its line feed is consumed,
// any other byte is given back.
void takeLineFeed(CharacterFile& file) {
  int byte = file.nextByte();
  if (byte != lineFeed && byte != CharacterFile::endOfFile) file.pushBack(static_cast<unsigned char>(byte));
}

// After a closing quote or a blank that ended a field: blanks up to a
// comma, a line end, the end of the file, or the first byte of the next
// field, which is given back.
void skipToNextField(CharacterFile& file) {
  int byte = firstByteAfterBlanks(file);
  if (byte == CharacterFile::endOfFile || byte == comma) return;
  if (byte == carriageReturn) {
    takeLineFeed(file);
    return;
  }
  file.pushBack(static_cast<unsigned char>(byte));
}

// Trimmed where it stands: a field can be as large as the file, and a
// second copy of it would need as much memory again.
void trimField(std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, first);
}

// Whether a text field is written inside double quotes: when written as
// it stands it would not read back as itself, and quotes can hold it.
bool needsQuotes(std::string_view text) {
  if (text.empty() || text.find('"') != std::string_view::npos) return false;
  if (text.find_first_of(",\r\n") != std::string_view::npos) return true;
  char first = text.front();
  return first == ' ' || first == '\t' || text.back() == ' ';
}

}  // namespace

void writeCharacterFile(const CharacterRecord& character, CharacterFile& file) {
  for (const FileLine& line : fileLines) {
    if (line.text != nullptr) {
      const std::string& text = character.*line.text;
      if (needsQuotes(text)) {
        printText(file, "\"" + text + "\"");
      } else {
        printText(file, text);
      }
    } else {
      printNumber(file, character.*line.number);
    }
    endLine(file);
  }
}

std::string characterFileBytes(const CharacterRecord& character) {
  class BytesChannel final : public FileChannel {
   public:
    std::string bytes;
    std::size_t read(unsigned char*, std::size_t) override { return 0; }
    void write(const unsigned char* data, std::size_t size) override {
      bytes.append(reinterpret_cast<const char*>(data), size);
    }
  } channel;
  CharacterFile file(channel);
  writeCharacterFile(character, file);
  file.flush();
  return channel.bytes;
}

void readCharacterFile(CharacterFile& file, CharacterRecord& character) {
  try {
    for (const FileLine& line : fileLines) {
      if (line.text != nullptr) {
        character.*line.text = readTextField(file);
      } else {
        character.*line.number = readNumberField(file);
      }
    }
  } catch (const std::bad_alloc&) {
    // A text field larger than the memory the program may use.
    reportFatalError(FatalError::overflow, callSites::fileRead);
  }
}

std::string readTextField(CharacterFile& file) {
  int byte = firstByteAfterBlanks(file);
  if (byte == CharacterFile::endOfFile) reportFatalError(FatalError::inputPastEndOfFile, callSites::textField);

  std::string text;
  if (byte == quote) {
    // Everything up to the closing quote belongs to the text, line ends
    // and commas too; only NUL bytes are dropped.
    for (;;) {
      byte = file.nextByte();
      if (byte == CharacterFile::endOfFile) return text;
      if (byte == quote) break;
      if (byte != nul) text += static_cast<char>(byte);
    }
    skipToNextField(file);
    return text;
  }

  // Unquoted: up to a comma, a carriage return or the end. Line feeds are
  // dropped, and so is a carriage return that follows them.
  bool afterLineFeed = false;
  for (;; byte = file.nextByte()) {
    if (byte == CharacterFile::endOfFile || byte == comma) break;
    if (byte == carriageReturn) {
      if (!afterLineFeed) break;
      afterLineFeed = false;
      continue;
    }
    if (byte == lineFeed) {
      afterLineFeed = true;
      continue;
    }
    if (byte == nul) continue;
    afterLineFeed = false;
    text += static_cast<char>(byte);
  }
  if (byte == carriageReturn) takeLineFeed(file);
  trimField(text);
  return text;
}

Number readNumberField(CharacterFile& file) {
  int byte = firstByteAfterBlanks(file);
  if (byte == CharacterFile::endOfFile) reportFatalError(FatalError::inputPastEndOfFile, callSites::numberField);

  // Up to a blank, a comma, a carriage return or the end. Line feeds stay
  // (the conversion skips them); a carriage return after them is dropped.
  std::string text;
  bool afterLineFeed = false;
  for (;; byte = file.nextByte()) {
    if (byte == CharacterFile::endOfFile || byte == blank || byte == comma) break;
    if (byte == carriageReturn) {
      if (!afterLineFeed) break;
      afterLineFeed = false;
      continue;
    }
    if (byte == nul) continue;
    afterLineFeed = byte == lineFeed;
    text += static_cast<char>(byte);
  }
  if (byte == blank) skipToNextField(file);
  if (byte == carriageReturn) takeLineFeed(file);

  // Whatever does not form a number is ignored, and nothing is asked again.
  ParsedNumber parsed = parseLeadingNumber(text);
  if (parsed.status == ParseStatus::overflow) reportFatalError(FatalError::overflow, callSites::numberField);
  return parsed.value;
}
