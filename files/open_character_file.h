// Opening and closing the one character file. A save writes a temporary
// file beside the old one and renames it over the old file only when it is
// complete, so a failed save loses nothing.
#pragma once

#include <optional>
#include <string_view>

#include "files/character_file.h"
#include "platform/file_system.h"

enum class FileMode { reading, writing };

// The one open character file: the file system's handle of a load or the
// replacement of a save, and the buffered CharacterFile over it. It owns
// the file from the open to the close or the abandon.
class OpenCharacterFile final : public FileChannel {
 public:
  FileMode mode = FileMode::reading;
  FileForReading reading;
  FileReplacement replacement;
  std::optional<CharacterFile> file;  // present while a file is open

  bool isOpen() const { return file.has_value(); }
  // The file system's reads and writes; a failure ends the run.
  std::size_t read(unsigned char* buffer, std::size_t size) override;
  void write(const unsigned char* bytes, std::size_t size) override;
};

extern OpenCharacterFile openFile;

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
