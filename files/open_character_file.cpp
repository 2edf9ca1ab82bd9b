#include "files/open_character_file.h"

#include <string>

#include "files/file_path.h"
#include "shell/call_sites.h"
#include "shell/fatal_error.h"
#include "shell/program_end.h"

OpenCharacterFile openFile;

std::size_t OpenCharacterFile::read(unsigned char* buffer, std::size_t size) {
  std::size_t count = 0;
  if (Failure failure = fileSystem().readFromFile(reading, buffer, size, count)) {
    reportFatalError(*failure, callSites::fileRead);
  }
  return count;
}

void OpenCharacterFile::write(const unsigned char* bytes, std::size_t size) {
  if (Failure failure = fileSystem().writeToReplacement(replacement, bytes, size)) {
    reportFatalError(*failure, callSites::fileWrite);
  }
}

void abandonCharacterFile() {
  if (!openFile.isOpen()) return;
  if (openFile.mode == FileMode::reading) {
    fileSystem().closeForReading(openFile.reading);
  } else {
    fileSystem().abandonReplacement(openFile.replacement);
  }
  openFile.file.reset();
}

CharacterFile& openCharacterFile(std::string_view fileName, FileMode mode) {
  addClosingStep(abandonCharacterFile);
  abandonCharacterFile();  // at most one file is open

  bool writing = mode == FileMode::writing;
  std::string path = buildFilePath(fileName, writing ? callSites::fileNameSave : callSites::fileNameLoad);

  // A failure reported below finds no file open, so nothing is left to close.
  openFile.mode = mode;
  Failure failure = writing ? fileSystem().beginReplacement(path, openFile.replacement)
                            : fileSystem().openForReading(path, openFile.reading);
  if (failure) reportFatalError(*failure, writing ? callSites::fileOpenSave : callSites::fileOpenLoad);

  return openFile.file.emplace(openFile);
}

void closeCharacterFile() {
  if (!openFile.isOpen()) return;
  if (openFile.mode == FileMode::writing) {
    // A failure here leaves the file open: the closing step removes the
    // temporary file and the old file stays.
    openFile.file->flush();
    if (Failure failure = fileSystem().commitReplacement(openFile.replacement)) {
      reportFatalError(*failure, callSites::fileClose);
    }
  } else {
    fileSystem().closeForReading(openFile.reading);
  }
  openFile.file.reset();
}
