// Small file helpers for tests that look at real files.
#pragma once

#include <set>
#include <string>

#include "testing/tavin_character.h"

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
// The names in a directory, "." and ".." left out.
std::set<std::string> directoryEntries(const std::string& path);

// The golden file of the character TAVIN (104 bytes).
inline std::string tavinFile() { return std::string(tavinFileBytes); }
