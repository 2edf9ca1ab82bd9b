#include "terminal/back_color_erase.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The header of a compiled entry: six little-endian 16-bit numbers.
constexpr std::size_t headerSize = 12;
constexpr unsigned legacyMagic = 0432;    // 16-bit numbers
constexpr unsigned extendedMagic = 01036;  // 32-bit numbers
// "bce" is boolean capability 28 in the fixed order of term(5).
constexpr std::size_t bceIndex = 28;
// Large enough for the names and booleans of any real entry.
constexpr std::size_t readAtMost = 8192;

unsigned shortAt(std::string_view bytes, std::size_t offset) {
  return static_cast<unsigned char>(bytes[offset]) | static_cast<unsigned>(static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// The start of the file at `path`, or none when it cannot be read.
std::optional<std::string> readStart(const std::string& path) {
  const int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) return std::nullopt;
  std::string bytes(readAtMost, '\0');
  std::size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t count = read(handle, bytes.data() + size, bytes.size() - size);
    if (count <= 0) break;
    size += static_cast<std::size_t>(count);
  }
  close(handle);
  bytes.resize(size);
  return bytes;
}

// A name that can only name a file inside a terminfo directory.
bool isPlainName(std::string_view name) {
  return !name.empty() && name.size() <= 128 && name.find('/') == std::string_view::npos && name[0] != '.';
}

bool startsWithName(std::string_view term, std::string_view name) {
  return term == name || (term.size() > name.size() && term.substr(0, name.size()) == name && term[name.size()] == '-');
}

// tmux erases in the current background, though its entries do not say so.
bool isTmux(std::string_view term) { return startsWithName(term, "tmux"); }

// Terminals that erase in the current background, for when no entry is found.
bool isKnownToEraseInBackground(std::string_view term) {
  for (std::string_view name : {"xterm", "vte", "gnome", "tmux", "linux"}) {
    if (startsWithName(term, name)) return true;
  }
  return false;
}

void addDirectories(std::vector<std::string>& directories, std::string_view list) {
  const std::array<std::string_view, 3> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  while (true) {
    const std::size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    if (entry.empty()) {
      directories.insert(directories.end(), system.begin(), system.end());  // an empty entry: the system's
    } else {
      directories.emplace_back(entry);
    }
    if (colon == std::string_view::npos) return;
    list.remove_prefix(colon + 1);
  }
}

}  // namespace

std::optional<bool> backColorEraseFlag(std::string_view entry) {
  if (entry.size() < headerSize) return std::nullopt;
  const unsigned magic = shortAt(entry, 0);
  if (magic != legacyMagic && magic != extendedMagic) return std::nullopt;
  const std::size_t namesSize = shortAt(entry, 2);
  const std::size_t booleanCount = shortAt(entry, 4);
  if (namesSize >= 0x8000 || booleanCount >= 0x8000) return std::nullopt;  // negative: not an entry
  if (entry.size() < headerSize + namesSize + booleanCount) return std::nullopt;
  if (booleanCount <= bceIndex) return false;
  return entry[headerSize + namesSize + bceIndex] == 1;
}

std::vector<std::string> terminfoDirectories() {
  std::vector<std::string> directories;
  if (const char* terminfo = std::getenv("TERMINFO"); terminfo != nullptr && *terminfo != '\0') directories.emplace_back(terminfo);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') directories.push_back(std::string(home) + "/.terminfo");
  const char* dirs = std::getenv("TERMINFO_DIRS");
  addDirectories(directories, dirs != nullptr && *dirs != '\0' ? dirs : "");
  if (dirs != nullptr && *dirs != '\0') addDirectories(directories, "");
  return directories;
}

EraseColor eraseColorOfTerminal(const char* term, const std::vector<std::string>& directories) {
  if (term == nullptr || !isPlainName(term)) return EraseColor::terminalDefault;
  const std::string_view name = term;
  if (isTmux(name)) return EraseColor::currentBackground;
  // Entries sit in a directory named by their first letter, or on some
  // systems by its code in hexadecimal; the letters are tried first.
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  for (const std::string& letter : {std::string(1, name[0]), std::string(hex)}) {
    for (const std::string& directory : directories) {
      std::string path = directory;
      path += '/';
      path += letter;
      path += '/';
      path += name;
      const std::optional<std::string> entry = readStart(path);
      if (!entry) continue;
      const std::optional<bool> flag = backColorEraseFlag(*entry);
      if (flag) return *flag ? EraseColor::currentBackground : EraseColor::terminalDefault;
    }
  }
  return isKnownToEraseInBackground(name) ? EraseColor::currentBackground : EraseColor::terminalDefault;
}
