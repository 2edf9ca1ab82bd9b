#include "files/uploaded_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct UploadCase {
  std::string uploaded;  // UTF-8
  std::string name;      // the stored name, or empty
  std::string refusal;
};

TEST(UploadedFileNameTest, AnUploadIsStoredUnderTheNameASaveGivesOrRefusedWithTheReason) {
  const UploadCase cases[] = {
      {"tavin.plr", "TAVIN.PLR", ""},
      {"TAVIN.PLR", "TAVIN.PLR", ""},
      {"Sir Lancelot.plr", "SIR LANC.PLR", ""},
      {"G\xc3\xa9rald.PLR", "G\xc3\xa9RALD.PLR", ""},  // only a to z change case
      {"no-extension", "NO-EXTEN.PLR", ""},
      {"\xe2\x96\x91\xe2\x96\x92.plr", "\xe2\x96\x91\xe2\x96\x92.PLR", ""},  // shades, codes 176 and 177
      {"ABCDEFGH;.PLR", "ABCDEFGH.PLR", ""},  // only the first eight characters count, as in a save
      {"archive.tar.plr", "", "a point in the first eight characters leaves two points in the name"},
      {"J.R. SMITH.PLR", "", "a point in the first eight characters leaves two points in the name"},
      {".PLR", "", "the name is empty"},
      {"", "", "the name is empty"},
      {"AC;DC.PLR", "", "a file name may not hold \";\""},
      {"C:TAVIN.PLR", "", "a file name may not hold \":\""},
      {"WHAT?.PLR", "", "a file name may not hold \"?\""},
      {"A*.PLR", "", "a file name may not hold \"*\""},
      {"AC\\DC.PLR", "", "a file name may not hold \"\\\""},
      {"TAB\tNAME.PLR", "", "the name holds a control character"},
      {"\xe2\x82\xacURO.PLR", "", "\"\xe2\x82\xac\" is not a character of the PC character set"},
      {"\xe2\x98\xba.PLR", "", "\"\xe2\x98\xba\" is not a character of the PC character set"},  // a glyph of code 1
      {"AB\xff.PLR", "", "\"\xef\xbf\xbd\" is not a character of the PC character set"},  // not UTF-8
  };
  for (const UploadCase& c : cases) {
    const StoredFileName stored = storedFileNameOf(c.uploaded);
    EXPECT_EQ(stored.name, c.name) << c.uploaded;
    EXPECT_EQ(stored.refusal, c.refusal) << c.uploaded;
  }
}

// A browser names a second download of TAVIN.PLR "TAVIN (1).PLR": the
// number it added goes, and nothing else that looks like it.
TEST(UploadedFileNameTest, TheNumberABrowserAddsToADownloadedCopyIsDropped) {
  const UploadCase cases[] = {
      {"TAVIN (1).PLR", "TAVIN.PLR", ""},
      {"tavin (12).plr", "TAVIN.PLR", ""},
      {"SIR LANC (3).PLR", "SIR LANC.PLR", ""},
      {"TAVIN (1)", "TAVIN.PLR", ""},
      {"TAVIN(1).PLR", "TAVIN(1).PLR", ""},  // no blank: a name of its own
      {"TAVIN (A).PLR", "TAVIN (A.PLR", ""},
      {"AB ().PLR", "AB ().PLR", ""},
      {"(1).PLR", "(1).PLR", ""},
      {" (1).PLR", "", "the name is empty"},
  };
  for (const UploadCase& c : cases) {
    const StoredFileName stored = storedFileNameOf(c.uploaded);
    EXPECT_EQ(stored.name, c.name) << c.uploaded;
    EXPECT_EQ(stored.refusal, c.refusal) << c.uploaded;
  }
}

}  // namespace
