/*
 * Runs tables of names through characterFileName and then resolveFilePath, the same order a save
 * or load uses. A lambda stands in for the drives, so no file system is needed and each row can
 * choose its own current directory. The second test puts single characters inside an otherwise
 * good name to see which are refused.
 */
#include "files/file_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A row that stops after the failure gets the default directory. In rows with a failure the path
// is not compared.
struct NameCase {
  std::string text;              // the character's name, or the typed text
  std::string fileName;          // characterFileName of it
  std::string path;              // the system path, when the name is usable
  Failure failure;
  std::string workingDirectory = "/home/ann/games";
};

constexpr auto bad = FatalError::badFileName;

TEST(FilePathTest, CharacterNamesBecomeFileNamesAndPaths) {
  // The cut to eight characters comes before the checks and counts drive and separators too. "J.R.
  // SMITH" becomes "J.R. SMI.PLR", whose three points are refused, and ".." becomes "...PLR",
  // which is no longer the parent directory.
  const NameCase cases[] = {
      {"SIR LANCELOT", "SIR LANC.PLR", "/home/ann/games/SIR LANC.PLR", {}},
      {"tavin", "tavin.PLR", "/home/ann/games/TAVIN.PLR", {}},
      {"TAVIN", "TAVIN.PLR", "/home/ann/games/TAVIN.PLR", {}},
      {"J.R. SMITH", "J.R. SMI.PLR", "", bad},
      {"C:TAVIN", "C:TAVIN.PLR", "/home/ann/games/TAVIN.PLR", {}},
      {"c:tavin", "c:tavin.PLR", "/home/ann/games/TAVIN.PLR", {}},
      {"A:X", "A:X.PLR", "", FatalError::deviceUnavailable},
      {"a:X|Y", "a:X|Y.PLR", "", FatalError::deviceUnavailable},  // the drive is looked at first
      {"AC/DC", "AC/DC.PLR", "/home/ann/games/AC/DC.PLR", {}},
      {"ac\\dc", "ac\\dc.PLR", "/home/ann/games/AC/DC.PLR", {}},
      {"/TAVIN", "/TAVIN.PLR", "/TAVIN.PLR", {}},
      {"C:\\TAVIN", "C:\\TAVIN.PLR", "/TAVIN.PLR", {}},
      {"./X", "./X.PLR", "/home/ann/games/X.PLR", {}},
      {"../X", "../X.PLR", "/home/ann/X.PLR", {}},
      {"../../X", "../../X.PLR", "/home/X.PLR", {}},
      {"../X", "../X.PLR", "", bad, "/"},  // above the root
      {"/../X", "/../X.PLR", "", bad},
      {"..", "...PLR", "", bad},
      {".X", ".X.PLR", "", bad},
      {"", ".PLR", "", bad},
      {"AC//DC", "AC//DC.PLR", "", bad},
      {"AC/", "AC/.PLR", "", bad},
      {"A B", "A B.PLR", "/home/ann/games/A B.PLR", {}},
      {"CAF\x90", "CAF\x90.PLR", "/home/ann/games/CAF\xC3\x89.PLR", {}},  // É
      {"caf\x82", "caf\x82.PLR", "/home/ann/games/CAF\xC3\xA9.PLR", {}},  // é keeps its case
      {"TAVIN", "TAVIN.PLR", "/tmp/Mixed Case;+[x]/zo\xC3\xAB/TAVIN.PLR", {}, "/tmp/Mixed Case;+[x]/zo\xC3\xAB"},
      {"TAVIN", "TAVIN.PLR", "/TAVIN.PLR", {}, "/"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(characterFileName(c.text), c.fileName) << c.text;
    auto directories = [&](char drive) -> std::optional<std::string> {
      // The letter arrives in upper case, so "c:" matches as well. Rows without a drive pass
      // currentDrive and rely on it being 'C'.
      if (drive == 'C') return c.workingDirectory;
      return std::nullopt;
    };
    FilePath resolved = resolveFilePath(c.fileName, directories);
    EXPECT_EQ(resolved.failure, c.failure) << c.fileName;
    if (!c.failure) {
      EXPECT_EQ(resolved.path, c.path) << c.fileName;
    }
  }
}

TEST(FilePathTest, ForbiddenCharactersAreBadFileNames) {
  auto directories = [](char) -> std::optional<std::string> { return "/home/ann"; };
  // The last two, '*' and '?', are refused by the wildcard test and not by isForbidden.
  std::string forbidden = "\"+,:;<=>[]|*?";
  for (int code = 1; code < 0x20; ++code) forbidden += static_cast<char>(code);
  for (char c : forbidden) {
    // The character stands third, so the colon in "AB:C" is not read as the end of a drive letter.
    std::string name = std::string("AB") + c + "C";
    EXPECT_EQ(resolveFilePath(characterFileName(name), directories).failure, bad) << static_cast<int>(c);
  }
  // The literals are split because a hex escape would otherwise take the following B as another
  // digit.
  for (std::string allowed : {"A-B", "A_B", "A'B", "A!B", "A~B", "A\x7F" "B", "A\xFF" "B", "A(B)", "A&B"}) {
    EXPECT_FALSE(resolveFilePath(characterFileName(allowed), directories).failure) << allowed;
  }
}

}  // namespace
