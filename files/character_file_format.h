// The character file: fifteen lines, one field each, CR LF line ends,
// numbers in the shared number format, text as CP437 bytes; and the field
// rules by which such a file (written here or by hand) is read back.
#pragma once

#include <string>
#include <string_view>

#include "files/character_file.h"
#include "shell/character_record.h"

void writeCharacterFile(const CharacterRecord& character, CharacterFile& file);
// The bytes writeCharacterFile gives for a record, collected in memory.
std::string characterFileBytes(const CharacterRecord& character);
// Assigns each field as soon as it is read. A field that starts at the end
// of the file ends the run with "Input past end of file", a number too
// large with "Overflow".
void readCharacterFile(CharacterFile& file, CharacterRecord& character);

std::string readTextField(CharacterFile& file);
Number readNumberField(CharacterFile& file);
