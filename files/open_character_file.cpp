#include "files/open_character_file.h"

#include <optional>
#include <string>

#include "files/file_path.h"
#include "platform/file_system.h"
#include "shell/call_sites.h"
#include "shell/fatal_error.h"
#include "shell/program_end.h"

namespace {

bool isOpen = false;
FileMode openMode = FileMode::reading;
FileForReading fileForReading;
FileReplacement replacement;

class DiskChannel final : public FileChannel {
 public:
  std::size_t read(unsigned char* buffer, std::size_t size) override {
    std::size_t count = 0;
    if (FileFailure failure = readFromFile(fileForReading, buffer, size, count)) reportFatalError(*failure, callSites::fileRead);
    return count;
  }
  void write(const unsigned char* bytes, std::size_t size) override {
    if (FileFailure failure = writeToReplacement(replacement, bytes, size)) reportFatalError(*failure, callSites::fileWrite);
  }
};

// A failure reported here closes the file through abandonCharacterFile.
DiskChannel disk;
std::optional<CharacterFile> openFile;

}  // namespace

void abandonCharacterFile() {
  if (!isOpen) return;
  if (openMode == FileMode::reading) {
    closeForReading(fileForReading);
  } else {
    abandonReplacement(replacement);
  }
  openFile.reset();
  isOpen = false;
}

CharacterFile& openCharacterFile(std::string_view fileName, FileMode mode) {
  addClosingStep(abandonCharacterFile);
  abandonCharacterFile();  // at most one file is open

  CallSite nameSite = mode == FileMode::writing ? callSites::fileNameSave : callSites::fileNameLoad;
  CallSite openSite = mode == FileMode::writing ? callSites::fileOpenSave : callSites::fileOpenLoad;
  std::string path = buildFilePath(fileName, nameSite);

  openMode = mode;
  FileFailure failure =
      mode == FileMode::reading ? openForReading(path, fileForReading) : beginReplacement(path, replacement);
  if (failure) reportFatalError(*failure, openSite);

  isOpen = true;
  openFile.emplace(disk);
  return *openFile;
}

void closeCharacterFile() {
  if (!isOpen) return;
  if (openMode == FileMode::writing) {
    openFile->flush();
    if (FileFailure failure = commitReplacement(replacement)) reportFatalError(*failure, callSites::fileClose);
  } else {
    closeForReading(fileForReading);
  }
  openFile.reset();
  isOpen = false;
}
