// resolveFilePath on any typed name: a path or one of its two messages,
// and a path never climbs out of its root, holds no "." or ".." component
// and none of the bytes the name rules forbid.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/file_path.h"

namespace {

constexpr std::string_view workingDirectory = "/home/ann/games";

bool forbidden(unsigned char c) {
  return c < 0x20 || std::string_view("\"+,:;<=>[]|*?").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view name(reinterpret_cast<const char*>(data), size);
  FilePath result = resolveFilePath(name, [](char drive) -> std::optional<std::string> {
    if (drive == 'C') return std::string(workingDirectory);
    return std::nullopt;
  });
  if (result.failure) {
    if (*result.failure != FatalError::badFileName && *result.failure != FatalError::deviceUnavailable) std::abort();
    return 0;
  }
  const std::string& path = result.path;
  if (path.empty() || path[0] != '/') std::abort();
  // The part after the working directory (or the whole path from the root)
  // is the typed name's: check its components.
  // Components above the working directory come from the system and may be
  // in lower case.
  std::string_view typed = path;
  bool belowWorkingDirectory = typed.rfind(workingDirectory, 0) == 0;
  if (belowWorkingDirectory) typed.remove_prefix(workingDirectory.size());
  std::size_t start = 0;
  while (start <= typed.size()) {
    std::size_t slash = typed.find('/', start);
    std::string_view component = typed.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (component == "." || component == "..") std::abort();
    for (unsigned char c : component) {
      if (c < 0x80 && forbidden(c)) std::abort();
      if (belowWorkingDirectory && c >= 'a' && c <= 'z') std::abort();
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return 0;
}
