// Saving and loading on a real file system: every refusal of the system
// ends the run with its message and status 1, and no failed save ever
// changes the file saved before or leaves its temporary file behind.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "files/load_save_menu.h"
#include "shell/character_record.h"
#include "shell/console.h"
#include "system/file_system_testing.h"
#include "testing/expected_screens.h"
#include "testing/tavin_character.h"

namespace {

// A character whose save would change every line of TAVIN's file.
CharacterRecord otherCharacter(const std::string& name) {
  CharacterRecord character;
  character.name = name;
  character.race = "DWARF";
  character.characterClass = "FIGHTER";
  character.strength = 17;
  character.intelligence = 8;
  return character;
}

// The save-and-load menu with these keys, after the record is set.
std::function<void()> menuWith(const CharacterRecord& character) {
  return [character] {
    record = character;
    console = {};
    loadSaveMenu();
  };
}

void limit(int resource, rlim_t value) {
  rlimit newLimit{value, value};
  if (setrlimit(resource, &newLimit) != 0) _exit(103);
}

// The sanitizers' runtime needs descriptors of its own (UBSan opens a pipe
// to check memory), so runs without free descriptors are left out there.
#ifdef __SANITIZE_ADDRESS__
constexpr bool sanitizedBuild = true;
#else
constexpr bool sanitizedBuild = false;
#endif

// Every descriptor below the limit is in use, so the next open fails.
void useUpFileHandles() {
  int next = open("/dev/null", O_RDONLY);
  close(next);
  limit(RLIMIT_NOFILE, static_cast<rlim_t>(next));
}

bool usesUpFileHandles(const std::function<void()>& prepare) {
  auto* step = prepare.target<void (*)()>();
  return step != nullptr && *step == useUpFileHandles;
}

// A case's description as a test name: "a read-only file" gives
// "a_read_only_file".
std::string caseName(const char* what) {
  std::string name;
  for (const char* c = what; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

constexpr int skipped = 77;  // the child could not set up what the case needs

class CharacterFilesTest : public testing::Test {
 protected:
  TemporaryDirectory directory;
};

// ---- Saves and loads that work ---------------------------------------------------------

TEST_F(CharacterFilesTest, SaveWritesTheGoldenFileWithTheUsualPermissions) {
  ChildRun run = runInChild({directory.path(), "1", [] { umask(027); }, menuWith(tavinCharacter()), {}});
  EXPECT_EQ(run.exitStatus, 0) << run.report;
  EXPECT_EQ(run.report, "");
  EXPECT_EQ(readBytes(directory / "TAVIN.PLR"), tavinFile());
  EXPECT_EQ(tavinFile().size(), 104u);
  EXPECT_EQ(fileMode(directory / "TAVIN.PLR"), 0640u);
  EXPECT_EQ(directoryEntries(directory.path()), std::set<std::string>{"TAVIN.PLR"});
}

TEST_F(CharacterFilesTest, TheGoldenFileLoadsAndSavesBackToTheSameBytesAndMode) {
  writeBytes(directory / "TAVIN.PLR", tavinFile());
  chmod((directory / "TAVIN.PLR").c_str(), 0600);
  auto loadThenSave = [] {
    record = {};
    loadSaveMenu();  // 2, tavin
    loadSaveMenu();  // 1
    if (!(record == tavinCharacter())) _exit(104);
  };
  ChildRun run = runInChild({directory.path(), "2tavin\r1", [] { umask(022); }, loadThenSave, {}});
  EXPECT_EQ(run.exitStatus, 0) << run.report;
  EXPECT_EQ(readBytes(directory / "TAVIN.PLR"), tavinFile());
  EXPECT_EQ(fileMode(directory / "TAVIN.PLR"), 0600u);  // an existing file keeps its mode
  EXPECT_EQ(directoryEntries(directory.path()), std::set<std::string>{"TAVIN.PLR"});
}

TEST_F(CharacterFilesTest, NamesBecomeFilesInTheWorkingDirectoryAndBelow) {
  mkdir((directory / "AC").c_str(), 0755);
  struct SaveCase {
    std::string name;
    std::string file;  // relative to the working directory, as the system names it
  };
  const SaveCase cases[] = {
      {"SIR LANCELOT", "SIR LANC.PLR"},
      {"tavin", "TAVIN.PLR"},
      {"AC/DC", "AC/DC.PLR"},
      {"C:ac\\dc2", "AC/DC2.PLR"},
      {"CAF\x90", "CAF\xC3\x89.PLR"},  // CAFÉ, held as CP437, named in UTF-8
  };
  for (const SaveCase& c : cases) {
    ChildRun run = runInChild({directory.path(), "1", {}, menuWith(otherCharacter(c.name)), {}});
    EXPECT_EQ(run.exitStatus, 0) << c.name << run.report;
    std::string bytes = readBytes(directory / c.file);
    EXPECT_EQ(bytes.substr(0, c.name.size() + 2), c.name + "\r\n") << c.file;  // the contents stay CP437
  }
  EXPECT_EQ(directoryEntries(directory.path()),
            (std::set<std::string>{"AC", "SIR LANC.PLR", "TAVIN.PLR", "CAF\xC3\x89.PLR"}));
}

TEST_F(CharacterFilesTest, ASymbolicLinkKeepsPointingAtTheSavedFile) {
  mkdir((directory / "REAL").c_str(), 0755);
  writeBytes(directory / "REAL/OLD.PLR", "OLD");
  ASSERT_EQ(symlink("REAL/OLD.PLR", (directory / "TAVIN.PLR").c_str()), 0);
  ChildRun run = runInChild({directory.path(), "1", {}, menuWith(tavinCharacter()), {}});
  EXPECT_EQ(run.exitStatus, 0) << run.report;
  struct stat link {};
  ASSERT_EQ(lstat((directory / "TAVIN.PLR").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(readBytes(directory / "REAL/OLD.PLR"), tavinFile());
  EXPECT_EQ(directoryEntries(directory / "REAL"), std::set<std::string>{"OLD.PLR"});
}

TEST_F(CharacterFilesTest, ALinkToAFileNotYetThereIsSavedThrough) {
  struct LinkCase {
    const char* what;
    std::string target;  // what TAVIN.PLR points at
    std::string file;    // where the bytes must land, relative to the directory
  };
  const LinkCase cases[] = {
      {"a relative link", "REAL/NEW.PLR", "REAL/NEW.PLR"},
      {"an absolute link", (directory / "REAL/ABS.PLR"), "REAL/ABS.PLR"},
      {"a link to a link", "SECOND.PLR", "REAL/END.PLR"},
  };
  mkdir((directory / "REAL").c_str(), 0755);
  ASSERT_EQ(symlink("REAL/END.PLR", (directory / "SECOND.PLR").c_str()), 0);
  for (const LinkCase& c : cases) {
    unlink((directory / "TAVIN.PLR").c_str());
    ASSERT_EQ(symlink(c.target.c_str(), (directory / "TAVIN.PLR").c_str()), 0);
    ChildRun run = runInChild({directory.path(), "1", {}, menuWith(tavinCharacter()), {}});
    EXPECT_EQ(run.exitStatus, 0) << c.what << run.report;
    struct stat link {};
    ASSERT_EQ(lstat((directory / "TAVIN.PLR").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode)) << c.what << ": the link stays a link";
    EXPECT_EQ(readBytes(directory / c.file), tavinFile()) << c.what;
  }
  EXPECT_EQ(directoryEntries(directory / "REAL"), (std::set<std::string>{"ABS.PLR", "END.PLR", "NEW.PLR"}));
}

// A file that may be written, in a directory that may not: saved in place,
// and given its old bytes back when the save fails part-way.
TEST_F(CharacterFilesTest, AWritableFileInAClosedDirectoryIsSavedInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "giving the directory to another user needs root";
  struct InPlaceCase {
    const char* what;
    std::function<void()> prepare;
    std::string report;
    bool saved;
    std::string old = "OLD FILE OF TAVIN\r\n";
  };
  // Longer than the new file, and than the file-size limit below: the new
  // bytes go over the old ones, so putting the old ones back never has to
  // write past where the new ones stopped.
  const std::string longOld = "OLD FILE OF TAVIN, LONGER THAN THE NEW ONE" + std::string(200, '.') + "\r\n";
  const InPlaceCase cases[] = {
      {"the save works", {}, "", true},
      {"a file-size limit part-way", [] { limit(RLIMIT_FSIZE, 60); }, redirectedReport("Disk full", "7000:0050"), false},
      {"the save works over a longer file", {}, "", true, longOld},
      {"a file-size limit below the old file's size", [] { limit(RLIMIT_FSIZE, 50); },
       redirectedReport("Disk full", "7000:0050"), false, longOld},
  };
  for (const InPlaceCase& c : cases) {
    const std::string& old = c.old;
    TemporaryDirectory place;
    writeBytes(place / "TAVIN.PLR", old);
    chmod((place / "TAVIN.PLR").c_str(), 0646);
    giveToNobody(place / "TAVIN.PLR");
    chown(place.path().c_str(), 0, 0);
    chmod(place.path().c_str(), 0755);  // nobody may not create files here
    auto prepare = [&c] {
      becomeNobody();
      if (c.prepare) c.prepare();
    };
    ChildRun run = runInChild({place.path(), "1", prepare, menuWith(tavinCharacter()), {}});
    EXPECT_EQ(run.exitStatus, c.saved ? 0 : 1) << c.what;
    EXPECT_EQ(run.report, c.report) << c.what;
    EXPECT_EQ(readBytes(place / "TAVIN.PLR"), c.saved ? tavinFile() : old) << c.what;
    EXPECT_EQ(fileMode(place / "TAVIN.PLR"), 0646u) << c.what;
    EXPECT_EQ(directoryEntries(place.path()), std::set<std::string>{"TAVIN.PLR"}) << c.what;
  }
}

// ---- Saves that fail -----------------------------------------------------------------

struct FailedSave {
  const char* what;
  std::string name;                               // the character's name
  std::function<void(const std::string&)> setup;  // in the directory, before the child runs
  std::function<void()> prepare;                  // in the child, after it dropped to nobody
  std::string report;
  std::set<std::string> entriesAfter;
  bool needsRoot = false;
};

std::vector<FailedSave> failedSaves() {
  auto none = [](const std::string&) {};
  return {
      {"a missing directory", "NODIR/TAVIN", none, {}, redirectedReport("Path not found", "7000:0030"), {"TAVIN.PLR"}},
      {"a path through a file", "F/X", [](const std::string& d) { writeBytes(d + "/F", ""); }, {},
       redirectedReport("Path not found", "7000:0030"), {"F", "TAVIN.PLR"}},
      {"a read-only file", "TAVIN",
       [](const std::string& d) { chmod((d + "/TAVIN.PLR").c_str(), 0444); }, {},
       redirectedReport("Path/File access error", "7000:0030"), {"TAVIN.PLR"}},
      {"a read-only directory, new file", "NEWONE", [](const std::string& d) { chmod(d.c_str(), 0555); }, {},
       redirectedReport("Path/File access error", "7000:0030"), {"TAVIN.PLR"}},
      {"a directory of that name", "X", [](const std::string& d) { mkdir((d + "/X.PLR").c_str(), 0777); }, {},
       redirectedReport("Path/File access error", "7000:0030"), {"TAVIN.PLR", "X.PLR"}},
      {"a FIFO of that name", "X", [](const std::string& d) { mkfifo((d + "/X.PLR").c_str(), 0666); }, {},
       redirectedReport("Path/File access error", "7000:0030"), {"TAVIN.PLR", "X.PLR"}},
      {"a file-size limit", "TAVIN", none, [] { limit(RLIMIT_FSIZE, 50); }, redirectedReport("Disk full", "7000:0050"),
       {"TAVIN.PLR"}},
      {"a file-size limit of 0", "TAVIN", none, [] { limit(RLIMIT_FSIZE, 0); }, redirectedReport("Disk full", "7000:0050"),
       {"TAVIN.PLR"}},
      {"no file handles", "TAVIN", none, useUpFileHandles, redirectedReport("Too many files", "7000:0030"), {"TAVIN.PLR"}},
      // The old file may be written but, in a sticky directory, not replaced
      // by another user: the rename fails after the temporary file is full.
      {"a rename refused", "TAVIN",
       [](const std::string& d) {
         chown((d + "/TAVIN.PLR").c_str(), 0, 0);
         chmod((d + "/TAVIN.PLR").c_str(), 0666);
         chown(d.c_str(), 0, 0);
         chmod(d.c_str(), 01777);
       },
       {}, redirectedReport("Path/File access error", "7000:0060"), {"TAVIN.PLR"}, true},
  };
}

// A row that cannot run here is reported as skipped, with the reason.
void skipIfNotPossibleHere(bool needsRoot, const std::function<void()>& prepare) {
  if (needsRoot && geteuid() != 0) GTEST_SKIP() << "only root can give the old file and directory to another user";
  if (sanitizedBuild && usesUpFileHandles(prepare)) {
    GTEST_SKIP() << "the sanitizers' runtime needs file descriptors of its own";
  }
}

class FailedSaveTest : public CharacterFilesTest, public testing::WithParamInterface<FailedSave> {};

TEST_P(FailedSaveTest, EndsWithItsMessageAndLosesNothing) {
  const FailedSave& c = GetParam();
  skipIfNotPossibleHere(c.needsRoot, c.prepare);
  if (IsSkipped()) return;
  const std::string old = tavinFile();
  TemporaryDirectory place;
  writeBytes(place / "TAVIN.PLR", old);
  giveToNobody(place.path());
  giveToNobody(place / "TAVIN.PLR");
  c.setup(place.path());
  auto prepare = [&c] {
    becomeNobody();
    if (c.prepare) c.prepare();
  };
  ChildRun run = runInChild({place.path(), "1", prepare, menuWith(otherCharacter(c.name)), {}});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.report, c.report);
  EXPECT_EQ(readBytes(place / "TAVIN.PLR"), old);
  EXPECT_EQ(directoryEntries(place.path()), c.entriesAfter);  // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(Saves, FailedSaveTest, testing::ValuesIn(failedSaves()),
                         [](const testing::TestParamInfo<FailedSave>& param) { return caseName(param.param.what); });

// A private mount namespace with a tiny tmpfs over the directory (root
// only): a disk that is really full, and a file system that is read-only.
struct MountCase {
  const char* what;
  std::string name;
  bool fill;      // fill the disk after the old file is written
  bool readOnly;  // remount the file system read-only
  std::string report;
};

TEST_F(CharacterFilesTest, AFullDiskAndAReadOnlyFileSystemLoseNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  const std::string old = tavinFile();
  const MountCase cases[] = {
      {"a full disk", "TAVIN", true, false, redirectedReport("Disk full", "7000:0050")},
      {"a full disk, new file", "NEWONE", true, false, redirectedReport("Disk full", "7000:0050")},
      {"a read-only file system", "TAVIN", false, true, redirectedReport("Permission denied", "7000:0030")},
      {"a read-only file system, new file", "NEWONE", false, true, redirectedReport("Permission denied", "7000:0030")},
  };
  for (const MountCase& c : cases) {
    TemporaryDirectory place;
    std::string path = place.path();
    auto prepare = [&] {
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("tmpfs", path.c_str(), "tmpfs", 0, "size=8k") != 0 || chdir(path.c_str()) != 0) {
        _exit(skipped);
      }
      writeBytes("TAVIN.PLR", old);
      if (c.fill) {
        int handle = open("FILL", O_WRONLY | O_CREAT, 0644);
        std::string block(4096, 'F');
        while (write(handle, block.data(), block.size()) > 0) {
        }
        close(handle);
      }
      if (c.readOnly && mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) _exit(skipped);
    };
    auto inspect = [] {
      std::string entries;
      for (const std::string& name : directoryEntries(".")) entries += name + "|";
      return entries + readBytes("TAVIN.PLR");
    };
    ChildRun run = runInChild({path, "1", prepare, menuWith(otherCharacter(c.name)), inspect});
    if (run.exitStatus == skipped) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(run.exitStatus, 1) << c.what;
    EXPECT_EQ(run.report, c.report) << c.what;
    std::string entries = c.fill ? "FILL|TAVIN.PLR|" : "TAVIN.PLR|";
    EXPECT_EQ(run.afterwards, entries + old) << c.what;
  }
}

// A directory with room for no more files: the creation of the file is
// refused, which is "Too many files", while a write that finds the disk full
// stays "Disk full" (above).
TEST_F(CharacterFilesTest, ADirectoryWithNoFreeEntryIsTooManyFiles) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  TemporaryDirectory place;
  std::string path = place.path();
  auto prepare = [&] {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k,nr_inodes=8") != 0 || chdir(path.c_str()) != 0) {
      _exit(skipped);
    }
    writeBytes("TAVIN.PLR", tavinFile());
    for (int n = 0; n < 100; ++n) {
      int handle = open(("F" + std::to_string(n)).c_str(), O_WRONLY | O_CREAT, 0644);
      if (handle < 0) break;
      close(handle);
    }
  };
  auto inspect = [] { return readBytes("TAVIN.PLR"); };
  ChildRun run = runInChild({path, "1", prepare, menuWith(otherCharacter("TAVIN")), inspect});
  if (run.exitStatus == skipped) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.report, redirectedReport("Too many files", "7000:0030"));
  EXPECT_EQ(run.afterwards, tavinFile());
}

// ---- Loads that fail -------------------------------------------------------------------

struct FailedLoad {
  const char* what;
  std::string typed;
  std::function<void(const std::string&)> setup;
  std::function<void()> prepare;
  std::string report;
};

std::vector<FailedLoad> failedLoads() {
  auto file = [](const std::string& name, const std::string& bytes) {
    return [name, bytes](const std::string& d) { writeBytes(d + "/" + name, bytes); };
  };
  std::string fourteenLines = tavinFile().substr(0, 99);
  return {
      {"no such file", "NOBODY", [](const std::string&) {}, {}, redirectedReport("File not found", "7000:0040")},
      {"a missing directory", "NODIR/X", [](const std::string&) {}, {}, redirectedReport("Path not found", "7000:0040")},
      {"a directory of that name", "X", [](const std::string& d) { mkdir((d + "/X.PLR").c_str(), 0777); }, {},
       redirectedReport("Path/File access error", "7000:0040")},
      {"a FIFO of that name", "X", [](const std::string& d) { mkfifo((d + "/X.PLR").c_str(), 0666); }, {},
       redirectedReport("Path/File access error", "7000:0040")},
      {"a file that may not be read", "X",
       [](const std::string& d) {
         writeBytes(d + "/X.PLR", "SECRET\r\n");
         chmod((d + "/X.PLR").c_str(), 0);
       },
       {}, redirectedReport("Path/File access error", "7000:0040")},
      {"no file handles", "X", file("X.PLR", tavinFile()), useUpFileHandles, redirectedReport("Too many files", "7000:0040")},
      {"an empty file", "X", file("X.PLR", ""), {}, redirectedReport("Input past end of file", "7000:0080")},
      {"fourteen lines", "X", file("X.PLR", fourteenLines), {}, redirectedReport("Input past end of file", "7000:0090")},
      {"a number too large", "X", file("X.PLR", "X\r\n 1E40 \r\n"), {}, redirectedReport("Overflow", "7000:0090")},
  };
}

class FailedLoadTest : public CharacterFilesTest, public testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoadTest, EndsWithItsMessageAndLeavesTheFile) {
  const FailedLoad& c = GetParam();
  skipIfNotPossibleHere(false, c.prepare);
  if (IsSkipped()) return;
  TemporaryDirectory place;
  giveToNobody(place.path());
  c.setup(place.path());
  struct stat status {};
  bool plainFile = stat((place / "X.PLR").c_str(), &status) == 0 && S_ISREG(status.st_mode);
  std::string before = plainFile ? readBytes(place / "X.PLR") : "";
  auto prepare = [&c] {
    becomeNobody();
    if (c.prepare) c.prepare();
  };
  ChildRun run = runInChild({place.path(), "2" + c.typed + "\r", prepare, menuWith(tavinCharacter()), {}});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.report, c.report);
  if (plainFile) {
    EXPECT_EQ(readBytes(place / "X.PLR"), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Loads, FailedLoadTest, testing::ValuesIn(failedLoads()),
                         [](const testing::TestParamInfo<FailedLoad>& param) { return caseName(param.param.what); });

}  // namespace

// ---- The real program, keys on standard input and no terminal ----------------------------

namespace {

TEST_F(CharacterFilesTest, TheProgramEndsFailedSavesWithTheirMessage) {
  struct ProgramCase {
    const char* what;
    mode_t mode;
    std::function<void()> prepare;
    std::string report;
  };
  // A file-size limit makes the write fail instead of killing the program.
  const ProgramCase cases[] = {
      {"a file-size limit", 0644, [] { limit(RLIMIT_FSIZE, 10); }, redirectedReport("Disk full", "7000:0050")},
      {"a read-only file", 0444, [] { becomeNobody(); }, redirectedReport("Path/File access error", "7000:0030")},
  };
  for (const ProgramCase& c : cases) {
    TemporaryDirectory place;
    writeBytes(place / "TAVIN.PLR", tavinFile());
    chmod((place / "TAVIN.PLR").c_str(), c.mode);
    giveToNobody(place.path());
    giveToNobody(place / "TAVIN.PLR");
    // Load the file, then save it over itself.
    ChildRun run = runBinary(place.path(), "72tavin\r71", c.prepare);
    EXPECT_EQ(run.exitStatus, 1) << c.what;
    EXPECT_EQ(run.report, c.report) << c.what;
    EXPECT_EQ(readBytes(place / "TAVIN.PLR"), tavinFile()) << c.what;
    EXPECT_EQ(directoryEntries(place.path()), std::set<std::string>{"TAVIN.PLR"}) << c.what;
  }
}

// More keys than a pipe holds (64 KB): they are fed while the program
// reads them, and every one is read.
TEST_F(CharacterFilesTest, TheProgramTakesMoreKeysThanAPipeHolds) {
  writeBytes(directory / "TAVIN.PLR", tavinFile());
  // Keys that choose nothing at the main menu, then a load, a save and the quit.
  const std::string keys = std::string(std::size_t{100} * 1024, '9') + "72tavin\r71" "8x";
  ChildRun run = runBinary(directory.path(), keys);
  EXPECT_EQ(run.exitStatus, 0) << run.report;
  EXPECT_EQ(run.report, "");
  EXPECT_EQ(readBytes(directory / "TAVIN.PLR"), tavinFile());
  EXPECT_EQ(directoryEntries(directory.path()), std::set<std::string>{"TAVIN.PLR"});
}

}  // namespace
