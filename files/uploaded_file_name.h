// The name a character file brought in from outside (an upload in the web
// page) is stored under: the name a save of a character of that name
// would use, or why no save could use it.
#pragma once

#include <string>
#include <string_view>

struct StoredFileName {
  std::string name;     // UTF-8, e.g. "SIR LANC.PLR"; empty when refused
  std::string refusal;  // why no save could use the name, e.g. "the name is empty"
};

// `uploadedName` (UTF-8) without its last extension, and without the
// " (1)" a browser adds to a file downloaded twice, gives the character's
// name: its first eight characters plus ".PLR", under the rules of file
// names.
StoredFileName storedFileNameOf(std::string_view uploadedName);
