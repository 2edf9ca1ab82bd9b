// The names Windows keeps for its devices in every folder: CON, PRN, AUX,
// NUL, COM1 to COM9 and LPT1 to LPT9, in any case, with or without an
// extension ("PRN.PLR" is the printer). A file of such a name would be the
// device, so the program refuses it as a bad file name. Pure code, tested
// on every system.
#pragma once

#include <string_view>

// Whether one component of a path (a file or folder name) names a device.
// Blanks before the extension do not count, as Windows drops them.
bool isDeviceName(std::string_view component);

// Whether any component of a path ("/" or "\" between them) names a device.
bool pathNamesDevice(std::string_view path);
