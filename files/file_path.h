// Character file names and the full paths the system is given.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/fatal_error.h"

// The file of a character: the first eight characters of the text (all of
// it when shorter) followed by ".PLR". Nothing is trimmed or tested here.
std::string characterFileName(std::string_view text);

// What a character of a file name is to the rules: allowed (the blank
// too), a control character or another character no name may hold, a
// wildcard ("*", "?"), or a separator of folders ("\", "/").
enum class FileNameCharacter { allowed, control, forbidden, wildcard, separator };
FileNameCharacter classifyFileNameCharacter(char c);

// The current directory of a drive as a system path, or nothing when there
// is no such drive.
using DriveDirectories = std::function<std::optional<std::string>(char drive)>;

struct FilePath {
  std::string path;                   // the system path (UTF-8)
  Failure failure;  // "Bad file name" or "Device unavailable"
};

// The rules of file names over a name and the drives' directories: an
// optional drive ("C:"), a name from the root ("\" or "/") or below the
// current directory, letters in upper case, no forbidden characters, "."
// and ".." resolved, one point at most per component. The checks and the
// upper case apply only to the name given, never to the directory the
// system reports. The name's CP437 characters reach the system as UTF-8.
FilePath resolveFilePath(std::string_view fileName, const DriveDirectories& directories);

// The rules of file names over the drives of this machine's file system.
FilePath resolveFilePathHere(std::string_view fileName);

// The full path of a file name on this machine; a name that cannot be a
// file ends the run, reported at `site`.
std::string buildFilePath(std::string_view fileName, CallSite site);
