// readCharacterFile on any file bytes: it gives a record or ends the run
// with "Input past end of file" or "Overflow", never anything else; and the
// record written by writeCharacterFile reads back equal wherever the
// format promises it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/character_file.h"
#include "files/character_file_format.h"
#include "testing/headless_platform.h"
#include "shell/number_format.h"
#include "shell/number_parse.h"

namespace {

class MemoryChannel final : public FileChannel {
 public:
  std::string bytes;
  std::size_t next = 0;
  std::size_t read(unsigned char* buffer, std::size_t size) override {
    std::size_t count = std::min(size, bytes.size() - next);
    std::memcpy(buffer, bytes.data() + next, count);
    next += count;
    return count;
  }
  void write(const unsigned char* data, std::size_t size) override {
    bytes.append(reinterpret_cast<const char*>(data), size);
  }
};

// Reads `bytes` as a character file; false when the run ended.
bool readAll(HeadlessPlatform& headless, const std::string& bytes, CharacterRecord& character) {
  MemoryChannel channel;
  channel.bytes = bytes;
  CharacterFile file(channel);
  headless.standardOutput.clear();
  try {
    readCharacterFile(file, character);
    return true;
  } catch (const ProgramExit&) {
    const std::string& out = headless.standardOutput;
    if (out.rfind("\r\nInput past end of file in module", 0) != 0 && out.rfind("\r\nOverflow in module", 0) != 0) {
      std::abort();
    }
    return false;
  }
}

// A number as the file holds it: written with seven digits, read back by
// the number rule.
Number asStored(Number value) { return parseNumber(formatNumber(value)).value; }

constexpr std::string CharacterRecord::*textFields[] = {&CharacterRecord::name, &CharacterRecord::race,
                                                      &CharacterRecord::characterClass, &CharacterRecord::armorName,
                                                      &CharacterRecord::weaponName};
constexpr Number CharacterRecord::*numberFields[] = {
    &CharacterRecord::strength,  &CharacterRecord::exceptionalStrength, &CharacterRecord::intelligence,
    &CharacterRecord::wisdom,    &CharacterRecord::dexterity,           &CharacterRecord::constitution,
    &CharacterRecord::charisma,  &CharacterRecord::level,               &CharacterRecord::hitPoints,
    &CharacterRecord::armorClass};

std::string visible(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, c < 32 || c > 126 ? "\\x%02X" : "%c", c);
    out += escaped;
  }
  return out;
}

// A text that would not read back as itself when written as it stands,
// and that holds a double quote so that quotes cannot hold it either, is
// written as it stands (only a hand-made file gives one).
bool keepable(const CharacterRecord& character) {
  for (auto field : textFields) {
    const std::string& text = character.*field;
    if (text.find('"') == std::string::npos) continue;
    if (text.find_first_of(",\r\n") != std::string::npos) return false;
    if (text.front() == ' ' || text.front() == '\t' || text.front() == '"' || text.back() == ' ') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HeadlessPlatform headless;
  headless.outputConsole = false;
  setPlatform(&headless);

  CharacterRecord character;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (readAll(headless, bytes, character) && keepable(character)) {
    // What was read writes and reads back as itself, except that numbers
    // keep the seven digits written.
    MemoryChannel out;
    CharacterFile file(out);
    writeCharacterFile(character, file);
    file.flush();
    CharacterRecord again;
    if (!readAll(headless, out.bytes, again)) {
      std::fwrite(out.bytes.data(), 1, out.bytes.size(), stderr);
      std::abort();
    }
    for (auto field : textFields) {
      if (again.*field != character.*field) {
        std::fprintf(stderr, "text field [%s] read back as [%s]\n", visible(character.*field).c_str(),
                     visible(again.*field).c_str());
        std::abort();
      }
    }
    for (auto field : numberFields) {
      Number expected = asStored(character.*field);
      if (again.*field != expected && !(std::isnan(expected) && std::isnan(again.*field))) {
        std::fprintf(stderr, "number %g read back as %g\n", double{character.*field}, double{again.*field});
        std::abort();
      }
    }
  }
  setPlatform(nullptr);
  return 0;
}
