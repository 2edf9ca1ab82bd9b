#include "files/recovery.h"

#include <string>

#include "files/character_file_format.h"
#include "files/file_path.h"
#include "platform/file_system.h"
#include "platform/platform.h"

RecoveryState recovery;

namespace {

constexpr int mostRecoveryFiles = 10;  // RECOVER.PLR, then RECOVER1.PLR to RECOVER9.PLR

std::string recoveryName(int number) { return number == 0 ? "RECOVER" : "RECOVER" + std::to_string(number); }

std::optional<std::string> pathOf(const std::string& name) {
  FilePath resolved = resolveFilePathHere(name + ".PLR");
  if (resolved.failure) return std::nullopt;
  return resolved.path;
}

// Whether no file of that path exists (a file that cannot even be looked
// at counts as taken).
bool isFree(const std::string& path) {
  FileForReading file;
  Failure failure = fileSystem().openForReading(path, file);
  if (!failure) fileSystem().closeForReading(file);
  return failure == FatalError::fileNotFound;
}

// The same atomic save as the save command.
bool save(const std::string& path, const std::string& bytes) {
  FileReplacement replacement;
  if (fileSystem().beginReplacement(path, replacement)) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (fileSystem().writeToReplacement(replacement, data, bytes.size()) || fileSystem().commitReplacement(replacement)) {
    fileSystem().abandonReplacement(replacement);
    return false;
  }
  return true;
}

}  // namespace

void noteCharacterKept() {
  recovery.kept = record;
  recovery.beforeLoad.reset();
}

void noteLoadStarting() { recovery.beforeLoad = record; }

void keepUnsavedCharacter() {
  // Scripted runs end as they always have: nothing extra is written.
  if (!platform().inputIsConsole() || !platform().outputIsConsole()) return;
  const CharacterRecord& unsaved = recovery.beforeLoad ? *recovery.beforeLoad : record;
  if (unsaved == recovery.kept) return;

  // Made in memory first: the file is then written in one piece, and
  // nothing on the way can end the run again.
  const std::string bytes = characterFileBytes(unsaved);
  for (int number = 0; number < mostRecoveryFiles; ++number) {
    std::string name = recoveryName(number);
    std::optional<std::string> path = pathOf(name);
    if (!path) return;
    if (!isFree(*path)) continue;
    if (save(*path, bytes)) {
      std::string message = "the unsaved character was kept in ";
      message += name;
      message += ".PLR; load it with 7, 2, ";
      message += name;
      platform().leaveMessage(message);
    }
    return;
  }
}
