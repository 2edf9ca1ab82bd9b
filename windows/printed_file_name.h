// Where a sheet goes on a printer whose port would ask for a file name
// (FILE:, PORTPROMPT:, the PDF and XPS printers): a file in the current
// folder named as the character's file would be, with the printer's kind
// of file as its extension. Pure code, tested on every system.
#pragma once

#include <string>
#include <string_view>

// The file's extension from the printer's and its driver's names: "PDF"
// and "XPS" for printers that make such files, "PRN" for any other.
std::string printedFileKind(std::u16string_view printerName, std::u16string_view driverName);

// The file's name before its extension, from the sheet's first line (the
// character's name, CP437): its first eight characters, as a character
// file's, in upper case as there. A name no file may have in the current folder (empty, a
// character file names cannot hold, a folder separator, a point, a device
// name) gives "QUARTOK" instead.
std::string printedFileBase(std::string_view firstLine);
