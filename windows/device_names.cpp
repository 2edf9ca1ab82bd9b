/*
 * Decides from the text alone whether a name is a device's, without asking the file system.
 * pathNamesDevice cuts a path at its separators and hands the components to isDeviceName until one
 * matches.
 */
#include "windows/device_names.h"

#include <array>

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only the name is raised to upper case, so the device has to be given in capitals.
bool sameLetters(std::string_view name, std::string_view device) {
  if (name.size() != device.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (upper(name[i]) != device[i]) return false;
  }
  return true;
}

}  // namespace

bool isDeviceName(std::string_view component) {
  // The first point ends the base: "NUL.A.B" gives "NUL". Without a point, find returns npos and
  // the whole component stays.
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
    if (sameLetters(base, device)) return true;
  }
  if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
  return sameLetters(base.substr(0, 3), "COM") || sameLetters(base.substr(0, 3), "LPT");
}

bool pathNamesDevice(std::string_view path) {
  while (!path.empty()) {
    const std::size_t end = path.find_first_of("/\\");
    if (isDeviceName(path.substr(0, end))) return true;
    if (end == std::string_view::npos) break;
    path.remove_prefix(end + 1);
  }
  return false;
}
