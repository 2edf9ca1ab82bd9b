#include "files/recovery.h"

#include <string>

#include "files/character_file_format.h"
#include "files/file_path.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace {

constexpr int mostRecoveryFiles = 10;  // RECOVER.PLR, then RECOVER1.PLR to RECOVER9.PLR

std::string recoveryName(int number) { return number == 0 ? "RECOVER" : "RECOVER" + std::to_string(number); }

std::optional<std::string> pathOf(const std::string& name) {
  FilePath resolved = resolveFilePathHere(name + ".PLR");
  if (resolved.failure) return std::nullopt;
  return resolved.path;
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
  const std::string bytes = unsavedCharacterFileBytes();
  for (int number = 0; number < mostRecoveryFiles; ++number) {
    std::string name = recoveryName(number);
    std::optional<std::string> path = pathOf(name);
    if (!path) return;
    Written written = saveAsNewFile(*path, bytes);
    if (written == Written::nameRefused) continue;
    if (written == Written::yes) {
      std::string message = "the unsaved character was kept in ";
      message += name;
      message += ".PLR; load it with 7, 2, ";
      message += name;
      platform().leaveMessage(message);
    }
    return;
  }
}
