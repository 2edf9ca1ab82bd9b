// The file seam's paths on Windows. The seam's paths are absolute, with
// "/" between components, in UTF-8; on Windows the first component is the
// root of a drive ("C:") or of a network share ("\\server\share"). Pure
// code, tested on every system.
#pragma once

#include <string>
#include <string_view>

// A directory as Windows reports it ("D:\GAMES", "\\server\share\dir") in
// the seam's form ("/D:/GAMES", "/\\server\share/dir").
std::string seamPathOfWindowsPath(std::string_view windowsPath);

// The Windows path of a seam path. A path whose first component is not a
// root (".." went above the drive's current directory, or the name began
// with a backslash) lies on `root`, the root of the drive the name named.
std::string windowsPathOfSeamPath(std::string_view seamPath, std::string_view root);

// The root of a seam path ("C:", "\\server\share"), empty when it has none.
std::string rootOfSeamPath(std::string_view seamPath);
