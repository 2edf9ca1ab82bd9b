/*
 * Builds compiled terminfo entries byte by byte and checks both how the "bce" flag is read from
 * them and how a terminal's erase colour is chosen. The parser tests hand the bytes over directly;
 * the fixture's tests write them under two temporary directories and look terminals up by name, so
 * they don't depend on the machine's own entries. The last test does, since it uses the
 * directories of the system it runs on.
 */
#include "terminal/back_color_erase.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "testing/temporary_directory.h"
#include "testing/test_files.h"

namespace {

// Both are octal, as the leading 0 says: 0432 is 0x011A and 01036 is 0x021E.
constexpr unsigned legacy = 0432;
constexpr unsigned extended = 01036;

// Terminfo stores its shorts low byte first whatever the machine, so 0432 becomes the bytes 1A 01.
void appendShort(std::string& bytes, unsigned value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

// A compiled entry with these names and booleans (numbers and strings
// empty), as tic writes it.
std::string entry(unsigned magic, const std::string& names, const std::vector<char>& booleans) {
  std::string bytes;
  // The header is six shorts, 12 bytes in all. The names' size counts their closing NUL, so
  // "xterm" gives 6. A braced list needs one element type, hence the casts of the sizes.
  for (unsigned value : {magic, static_cast<unsigned>(names.size() + 1), static_cast<unsigned>(booleans.size()), 0u, 0u, 0u}) {
    appendShort(bytes, value);
  }
  bytes += names;
  bytes += '\0';
  bytes.append(booleans.begin(), booleans.end());
  return bytes;
}

// Booleans 0 to `count` - 1, with "bce" (28) as given and "am" (1) set.
std::vector<char> booleans(std::size_t count, bool bce) {
  std::vector<char> flags(count, 0);
  if (count > 1) flags[1] = 1;
  // With 28 flags or fewer the entry ends before "bce" and the argument has no effect; with 29 it
  // is the last flag.
  if (count > 28) flags[28] = bce ? 1 : 0;
  return flags;
}

TEST(BackColorEraseFlag, ReadFromEitherFormat) {
  struct Case {
    const char* what;
    std::string bytes;
    // False and none differ: an entry too short to hold the flag is still valid and says no, while
    // none means the bytes are not an entry.
    std::optional<bool> flag;
  };
  // This is 12 bytes of header, 30 of names and 38 of booleans, 80 in all. Cutting 10 leaves flags
  // 0 to 27, one short of "bce"; cutting to 7 stops within the header's fourth short.
  const std::string full = entry(legacy, "xterm|xterm terminal emulator", booleans(38, true));
  const Case cases[] = {
      {"legacy, set", full, true},
      {"legacy, not set", entry(legacy, "vt100|DEC VT100", booleans(38, false)), false},
      {"32-bit numbers, set", entry(extended, "xterm-256color", booleans(38, true)), true},
      {"booleans end before it", entry(legacy, "dumb|80-column dumb tty", booleans(2, true)), false},
      {"exactly up to it", entry(legacy, "linux|Linux console", booleans(29, true)), true},
      {"another magic number", entry(0x1234, "xterm", booleans(38, true)), std::nullopt},
      {"cut inside the booleans", full.substr(0, full.size() - 10), std::nullopt},
      {"cut inside the header", full.substr(0, 7), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(backColorEraseFlag(c.bytes), c.flag) << c.what;
}

class TerminfoDirectories : public testing::Test {
 protected:
  TemporaryDirectory first;
  TemporaryDirectory second;
  // Makes one level of subdirectory, so that level's parent must exist; the result of mkdir is
  // ignored, and an existing subdirectory does no harm.
  void install(const TemporaryDirectory& directory, const std::string& subdirectory, const std::string& name,
               const std::string& bytes) {
    mkdir((directory / subdirectory).c_str(), 0700);
    writeBytes(directory / (subdirectory + "/" + name), bytes);
  }
  // The order matters: `first` is searched before `second`.
  EraseColor of(const char* term) { return eraseColorOfTerminal(term, {first.path(), second.path()}); }
};

TEST_F(TerminfoDirectories, TheFirstEntryFoundDecides) {
  install(first, "q", "qterm", entry(legacy, "qterm", booleans(38, true)));
  install(second, "q", "qterm", entry(legacy, "qterm", booleans(38, false)));
  install(second, "p", "pterm", entry(legacy, "pterm", booleans(38, false)));
  // Entries may lie under the first letter's code instead of the letter itself: "r" is 0x72.
  install(second, "72", "rterm", entry(extended, "rterm", booleans(38, true)));  // hexadecimal directory
  // An entry that says no wins over the list of names.
  install(first, "x", "xterm-plain", entry(legacy, "xterm-plain", booleans(38, false)));
  EXPECT_EQ(of("qterm"), EraseColor::currentBackground);
  EXPECT_EQ(of("pterm"), EraseColor::terminalDefault);
  EXPECT_EQ(of("rterm"), EraseColor::currentBackground);
  EXPECT_EQ(of("xterm-plain"), EraseColor::terminalDefault);
}

TEST_F(TerminfoDirectories, WithoutAnEntryTheListOfNamesDecides) {
  install(first, "x", "xterm-broken", "not an entry");
  for (const char* term : {"xterm", "xterm-broken", "xterm-256color", "vte-256color", "linux", "tmux"}) {
    EXPECT_EQ(of(term), EraseColor::currentBackground) << term;
  }
  // A listed name counts when it stands alone or a dash follows, as in "xterm-256color";
  // "xtermish" merely begins with the same letters.
  for (const char* term : {"vt100", "dumb", "xtermish", "screen", ""}) EXPECT_EQ(of(term), EraseColor::terminalDefault) << term;
  EXPECT_EQ(of(nullptr), EraseColor::terminalDefault);
}

TEST_F(TerminfoDirectories, TmuxErasesInTheBackgroundWhateverItsEntrySays) {
  // The flag is present here and false, so the name has to overrule a readable entry.
  install(first, "t", "tmux-256color", entry(extended, "tmux-256color", booleans(43, false)));
  EXPECT_EQ(of("tmux-256color"), EraseColor::currentBackground);
}

TEST_F(TerminfoDirectories, ANameCannotReachOutsideTheDirectories) {
  // TERM comes from outside: a path in it must not choose the file read.
  // From the directory "." in `first`, "../<second>/q/qterm" is `second`'s entry.
  install(second, "q", "qterm", entry(legacy, "qterm", booleans(38, true)));
  // The last component of the path, which works because both temporary directories share a parent;
  // the assertion below fails if they do not.
  const std::string secondName = second.path().substr(second.path().rfind('/') + 1);
  const std::string escaping = "../" + secondName + "/q/qterm";
  // Shows that the path really leads to the entry, so the lookups below cannot pass just because
  // it points nowhere.
  ASSERT_EQ(readBytes(first.path() + "/./" + escaping), readBytes(second / "q/qterm"));
  for (const std::string& term : {escaping, second / "q/qterm", std::string(".qterm")}) {
    // Searches `first` alone, which holds no entry: currentBackground could come only from
    // following the name into `second`.
    EXPECT_EQ(eraseColorOfTerminal(term.c_str(), {first.path()}), EraseColor::terminalDefault) << term;
  }
}

TEST(TerminfoOfThisSystem, XtermAndTheLinuxConsoleEraseInTheBackground) {
  const std::vector<std::string> directories = terminfoDirectories();
  // The directories before this one depend on the environment, so just the last is compared.
  EXPECT_EQ(directories.back(), "/usr/share/terminfo");
  // ncurses-base, on every Debian system, holds these entries.
  EXPECT_EQ(eraseColorOfTerminal("xterm-256color", directories), EraseColor::currentBackground);
  EXPECT_EQ(eraseColorOfTerminal("linux", directories), EraseColor::currentBackground);
  EXPECT_EQ(eraseColorOfTerminal("vt100", directories), EraseColor::terminalDefault);
  EXPECT_EQ(eraseColorOfTerminal("screen", directories), EraseColor::terminalDefault);
}

}  // namespace
