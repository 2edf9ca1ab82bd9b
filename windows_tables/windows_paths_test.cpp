/*
 * Checks the path conversions in both directions, then together with resolveFilePath, which turns
 * a typed name into a seam path using the directories a callback reports. The expected strings are
 * C++ literals, so each backslash in a path is written twice.
 */
#include "windows_tables/windows_paths.h"

#include <gtest/gtest.h>

#include "files/file_path.h"

namespace {

TEST(WindowsPaths, DirectoriesComeInTheSeamsForm) {
  // The root's trailing backslash is dropped here, and windowsPathOfSeamPath has to put it back.
  EXPECT_EQ(seamPathOfWindowsPath("C:\\"), "/C:");
  EXPECT_EQ(seamPathOfWindowsPath("D:\\GAMES\\QUARTOK"), "/D:/GAMES/QUARTOK");
  EXPECT_EQ(seamPathOfWindowsPath("\\\\server\\share\\dir"), "/\\\\server\\share/dir");
}

TEST(WindowsPaths, SeamPathsGoBackToWindowsNames) {
  EXPECT_EQ(windowsPathOfSeamPath("/D:/GAMES/TAVIN.PLR", "C:"), "D:\\GAMES\\TAVIN.PLR");
  EXPECT_EQ(windowsPathOfSeamPath("/D:", "C:"), "D:\\");
  EXPECT_EQ(windowsPathOfSeamPath("/\\\\server\\share/dir/A.PLR", "C:"), "\\\\server\\share\\dir\\A.PLR");
  // A name from the root lies on the drive it was given for.
  EXPECT_EQ(windowsPathOfSeamPath("/TAVIN.PLR", "E:"), "E:\\TAVIN.PLR");
  // The lone slash already becomes the backslash after "E:", so no second one is added.
  EXPECT_EQ(windowsPathOfSeamPath("/", "E:"), "E:\\");
}

TEST(WindowsPaths, RootsOfSeamPaths) {
  EXPECT_EQ(rootOfSeamPath("/D:/GAMES"), "D:");
  EXPECT_EQ(rootOfSeamPath("/\\\\server\\share/dir"), "\\\\server\\share");
  EXPECT_EQ(rootOfSeamPath("/GAMES"), "");
}

// The shared file name rules over directories as Windows reports them:
// drive letters, ".." and names from the root end as Windows names.
TEST(WindowsPaths, FileNamesResolveToWindowsNames) {
  // Stands in for the system's current directories. C: is two levels deep so that ".." has
  // somewhere to climb, D: is at its root, and other letters have no directory.
  const auto drives = [](char drive) -> std::optional<std::string> {
    if (drive == 'C') return seamPathOfWindowsPath("C:\\USERS\\PLAYER");
    if (drive == 'D') return seamPathOfWindowsPath("D:\\");
    return std::nullopt;
  };
  struct Case {
    const char* name;
    const char* root;
    const char* windowsName;
  };
  const Case cases[] = {
      {"tavin.plr", "C:", "C:\\USERS\\PLAYER\\TAVIN.PLR"},
      {"D:tavin.plr", "D:", "D:\\TAVIN.PLR"},
      {"..\\TAVIN.PLR", "C:", "C:\\USERS\\TAVIN.PLR"},
      {"\\GAMES\\TAVIN.PLR", "C:", "C:\\GAMES\\TAVIN.PLR"},
      {"D:\\GAMES\\TAVIN.PLR", "D:", "D:\\GAMES\\TAVIN.PLR"},
  };
  for (const Case& c : cases) {
    FilePath path = resolveFilePath(c.name, drives);
    // Stops the test at a failed name, since the path is only worth comparing when there is no
    // failure.
    ASSERT_FALSE(path.failure) << c.name;
    EXPECT_EQ(windowsPathOfSeamPath(path.path, c.root), c.windowsName) << c.name;
  }
  // The callback returns nullopt for Q, which must surface as a failure and not as a path.
  EXPECT_EQ(resolveFilePath("Q:TAVIN", drives).failure, FatalError::deviceUnavailable);
}

}  // namespace
