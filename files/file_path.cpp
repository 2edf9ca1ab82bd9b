/*
 * Turns a file name with an optional drive letter, and backslashes or slashes, into an absolute
 * path of the host system. The drive selects a starting directory, the parts of the name are
 * checked and applied to it one by one, and the result is either a path or the fatal error to
 * report. resolveFilePath gets the directories through a callback, resolveFilePathHere supplies
 * those of the file system, and buildFilePath reports a failure.
 */
#include "files/file_path.h"

#include <vector>

#include "platform/cp437.h"
#include "platform/file_system.h"

namespace {

constexpr std::size_t characterFileNameLength = 8;

bool isSeparator(char c) { return classifyFileNameCharacter(c) == FileNameCharacter::separator; }

char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Empty parts are skipped, so "/a//b/" gives "a" and "b", and "/" gives nothing.
std::vector<std::string> splitSystemPath(std::string_view path) {
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) components.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return components;
}

FilePath badFileName() { return {{}, FatalError::badFileName}; }

}  // namespace

FileNameCharacter classifyFileNameCharacter(char c) {
  // Without the cast, CP437 bytes from 80h up would be negative where char is signed, and would
  // count as control characters.
  if (static_cast<unsigned char>(c) < 0x20) return FileNameCharacter::control;
  switch (c) {
    // resolveFilePath removes the drive prefix first, so any colon it still meets is refused.
    case '"': case '+': case ',': case ':': case ';': case '<': case '=': case '>': case '[': case ']': case '|':
      return FileNameCharacter::forbidden;
    case '*': case '?':
      return FileNameCharacter::wildcard;
    case '\\': case '/':
      return FileNameCharacter::separator;
    default:
      return FileNameCharacter::allowed;
  }
}

std::string characterFileName(std::string_view text) {
  // "SIR LANCELOT" gives "SIR LANC.PLR". Nothing is checked here: an empty text gives ".PLR",
  // which resolveFilePath refuses for its leading dot.
  return std::string(text.substr(0, characterFileNameLength)) + ".PLR";
}

FilePath resolveFilePath(std::string_view fileName, const DriveDirectories& directories) {
  std::string_view name = fileName;
  char drive = currentDrive;
  if (name.size() >= 2 && name[1] == ':') {
    drive = upperCase(name[0]);
    name.remove_prefix(2);
  }
  std::optional<std::string> directory = directories(drive);
  // The drive is settled before the name is checked, so an unknown drive is reported even when the
  // name is bad too.
  if (!directory) return {{}, FatalError::deviceUnavailable};

  // The directory the system reports is taken as it stands.
  std::vector<std::string> components;
  if (!name.empty() && isSeparator(name.front())) {
    // Only one separator is removed. A second one leaves an empty part, which is refused below.
    name.remove_prefix(1);
  } else {
    components = splitSystemPath(*directory);
  }

  // The name given: upper case, checked, split at backslashes and slashes.
  std::vector<std::string> given(1);
  bool hasWildcard = false;
  for (char raw : name) {
    if (isSeparator(raw)) {
      // A separator at the end also opens a part that stays empty, so "DIR\" is refused.
      given.emplace_back();
      continue;
    }
    char c = upperCase(raw);
    const FileNameCharacter kind = classifyFileNameCharacter(c);
    if (kind == FileNameCharacter::control || kind == FileNameCharacter::forbidden) return badFileName();
    if (kind == FileNameCharacter::wildcard) hasWildcard = true;
    given.back() += c;
  }

  for (const std::string& component : given) {
    if (component.empty()) return badFileName();  // an empty name, or two separators in a row
    if (component == ".") continue;
    if (component == "..") {
      if (components.empty()) return badFileName();  // above the root
      components.pop_back();
      continue;
    }
    if (component.front() == '.') return badFileName();
    // Both searches agree when there is one dot or none; "A.B.C" fails.
    if (component.find('.') != component.rfind('.')) return badFileName();
    // Converted only after the checks, which work on CP437 bytes. The directory's own parts are
    // not converted.
    components.push_back(utf8FromCp437(component));
  }
  if (hasWildcard) return badFileName();

  std::string path;
  for (const std::string& component : components) {
    path += '/';
    path += component;
  }
  // No parts are left for a name such as "\.", which means the root itself.
  if (path.empty()) path.push_back('/');
  return {path, std::nullopt};
}

FilePath resolveFilePathHere(std::string_view fileName) {
  return resolveFilePath(fileName, [](char drive) { return fileSystem().currentDirectoryOfDrive(drive); });
}

std::string buildFilePath(std::string_view fileName, CallSite site) {
  FilePath resolved = resolveFilePathHere(fileName);
  if (resolved.failure) reportFatalError(*resolved.failure, site);
  return resolved.path;
}
