// Opening and closing the one character file on the disk. A save writes a
// temporary file beside the old one and renames it over the old file only
// when it is complete, so a failed save loses nothing.
#pragma once

#include <string_view>

#include "files/character_file.h"

enum class FileMode { reading, writing };

// Opens the file of that name (a file name, not yet a path); failures end
// the run with their messages.
CharacterFile& openCharacterFile(std::string_view fileName, FileMode mode);

// Writes out what is pending and closes the open file; for a save this is
// the moment the new file replaces the old one.
void closeCharacterFile();

// The closing step of every way the run ends (registered by the first
// open): a load's file is closed, and a save that was not closed is
// unfinished, so only its temporary file is removed and the old file stays
// exactly as it was.
void abandonCharacterFile();
