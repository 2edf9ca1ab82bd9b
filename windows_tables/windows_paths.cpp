/*
 * Converts paths between the Windows form and the seam's by splitting off the root, a drive or a
 * share, and swapping separators in the rest. A share root keeps its backslashes in the seam form,
 * so it stays one component that rootOfSeamPath can recognise on the way back.
 */
#include "windows_tables/windows_paths.h"

namespace {

bool isDriveRoot(std::string_view component) {
  return component.size() == 2 && component[1] == ':' &&
         ((component[0] >= 'A' && component[0] <= 'Z') || (component[0] >= 'a' && component[0] <= 'z'));
}

// "\\server\share" and no more.
std::size_t shareRootLength(std::string_view path) {
  if (!path.starts_with("\\\\")) return 0;
  std::size_t server = path.find('\\', 2);
  if (server == std::string_view::npos) return path.size();
  std::size_t share = path.find('\\', server + 1);
  // In "\\server\share\dir" the searches stop at 8 and 14, so the root is the first 14 characters.
  return share == std::string_view::npos ? path.size() : share;
}

}  // namespace

std::string seamPathOfWindowsPath(std::string_view windowsPath) {
  std::size_t rootLength = shareRootLength(windowsPath);
  if (rootLength == 0 && windowsPath.size() >= 2 && windowsPath[1] == ':') rootLength = 2;
  std::string path = "/";
  path += windowsPath.substr(0, rootLength);
  for (char c : windowsPath.substr(rootLength)) path += c == '\\' ? '/' : c;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string rootOfSeamPath(std::string_view seamPath) {
  if (seamPath.starts_with('/')) seamPath.remove_prefix(1);
  std::string_view first = seamPath.substr(0, seamPath.find('/'));
  if (isDriveRoot(first) || shareRootLength(first) > 0) return std::string(first);
  return {};
}

std::string windowsPathOfSeamPath(std::string_view seamPath, std::string_view root) {
  std::string path;
  if (rootOfSeamPath(seamPath).empty()) path = root;
  // The leading slash is skipped only when the path has its own root; otherwise it becomes the
  // separator after `root`, as in "E:" and "/TAVIN.PLR".
  for (std::size_t i = path.empty() && seamPath.starts_with('/') ? 1 : 0; i < seamPath.size(); ++i) {
    path += seamPath[i] == '/' ? '\\' : seamPath[i];
  }
  // A bare "D:" would mean the current directory on that drive.
  if (path.size() == 2 && path[1] == ':') path += '\\';  // the root of a drive itself
  return path;
}
