#include "files/recovery.h"

#include <string>

#include "files/character_file_format.h"
#include "files/file_path.h"
#include "platform/file_system.h"
#include "platform/platform.h"

RecoveryState recovery;

namespace {

constexpr int mostFreeNames = 10;  // BASE.EXT, then BASE1.EXT to BASE9.EXT

std::string numberedName(std::string_view base, int number) {
  std::string name(base);
  if (number > 0) name += std::to_string(number);
  return name;
}

// Writes the file as a new one: a name whose entry exists in any form (a
// file, a directory, a symbolic link, even one that leads nowhere) is
// taken, and no link is followed, so nobody else decides where this file
// goes. Whether the file was written, and whether the name was taken or
// refused (so that the next name may do).
enum class Written { yes, nameRefused, failed };

Written saveAsNewFile(const std::string& path, const std::string& bytes) {
  FileReplacement replacement;
  if (fileSystem().beginNewFile(path, replacement)) return Written::nameRefused;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (fileSystem().writeToReplacement(replacement, data, bytes.size()) || fileSystem().commitReplacement(replacement)) {
    fileSystem().abandonReplacement(replacement);
    return Written::failed;
  }
  return Written::yes;
}

}  // namespace

void noteCharacterKept() {
  recovery.kept = record;
  recovery.beforeLoad.reset();
}

void noteLoadStarting() { recovery.beforeLoad = record; }

namespace {

const CharacterRecord& unsavedCharacter() { return recovery.beforeLoad ? *recovery.beforeLoad : record; }

}  // namespace

bool characterHasUnsavedChanges() { return unsavedCharacter() != recovery.kept; }

std::string unsavedCharacterFileBytes() { return characterFileBytes(unsavedCharacter()); }

void keepUnsavedCharacter() {
  // Scripted runs end as they always have: nothing extra is written.
  if (!platform().inputIsConsole() || !platform().outputIsConsole()) return;
  if (!characterHasUnsavedChanges()) return;

  // Made in memory first: the file is then written in one piece, and
  // nothing on the way can end the run again.
  std::optional<NewFile> kept = writeUnderFreeName("RECOVER", "PLR", unsavedCharacterFileBytes());
  if (!kept) return;
  std::string message = "the unsaved character was kept in ";
  message += kept->name;
  message += "; load it with 7, 2, ";
  message += kept->name.substr(0, kept->name.size() - 4);  // without ".PLR"
  platform().leaveMessage(message);
}

std::optional<NewFile> writeUnderFreeName(std::string_view base, std::string_view extension, const std::string& bytes) {
  for (int number = 0; number < mostFreeNames; ++number) {
    NewFile file{numberedName(base, number) + "." + std::string(extension), {}};
    FilePath resolved = resolveFilePathHere(file.name);
    if (resolved.failure) return std::nullopt;
    file.path = resolved.path;
    const Written written = saveAsNewFile(file.path, bytes);
    if (written == Written::nameRefused) continue;
    if (written == Written::yes) return file;
    return std::nullopt;
  }
  return std::nullopt;
}
