#include "testing/memory_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The double must fail only where it is told to, and count its handles, or
// the save tests above it would prove nothing.
TEST(MemoryFileSystemTest, FailsOnlyAtTheChosenWrite) {
  MemoryFileSystem files;
  files.fault = FileFault{FileStep::write, ENOSPC, 3};
  FileReplacement replacement;
  ASSERT_FALSE(files.beginReplacement(files.pathOf("A.PLR"), replacement));
  const unsigned char byte = 'x';
  EXPECT_FALSE(files.writeToReplacement(replacement, &byte, 1));
  EXPECT_FALSE(files.writeToReplacement(replacement, &byte, 1));
  EXPECT_EQ(files.writeToReplacement(replacement, &byte, 1), FatalError::diskFull);
  // The failed write leaves the replacement open; abandoning it is what gives the handle back and
  // drops the temporary file.
  EXPECT_EQ(files.openFiles, 1);
  files.abandonReplacement(replacement);
  EXPECT_EQ(files.openFiles, 0);
  EXPECT_TRUE(files.temporaryFiles.empty());
  EXPECT_EQ(files.files.count(files.pathOf("A.PLR")), 0u);
}

TEST(MemoryFileSystemTest, ReadsInPiecesUpToTheEnd) {
  MemoryFileSystem files;
  files.files[files.pathOf("A.PLR")] = "abcde";
  FileForReading file;
  ASSERT_FALSE(files.openForReading(files.pathOf("A.PLR"), file));
  unsigned char buffer[3];
  std::size_t count = 0;
  ASSERT_FALSE(files.readFromFile(file, buffer, 3, count));
  EXPECT_EQ(count, 3u);
  ASSERT_FALSE(files.readFromFile(file, buffer, 3, count));
  EXPECT_EQ(count, 2u);
  // The end of the file shows as a successful read of zero bytes, not as a failure.
  ASSERT_FALSE(files.readFromFile(file, buffer, 3, count));
  EXPECT_EQ(count, 0u);
  files.closeForReading(file);
  EXPECT_EQ(files.openFiles, 0);
}

// A new file, as the real file system makes it: refused where a file or a
// directory is, visible only as what was written, and gone when abandoned.
TEST(MemoryFileSystemTest, ANewFileTakesOnlyAFreeNameAndGoesWhenAbandoned) {
  MemoryFileSystem files;
  files.files[files.pathOf("OLD.PLR")] = "OLD";
  files.directories.insert(files.pathOf("DIR.PLR"));
  for (const char* name : {"OLD.PLR", "DIR.PLR"}) {
    FileReplacement replacement;
    EXPECT_EQ(files.beginNewFile(files.pathOf(name), replacement), FatalError::pathFileAccessError) << name;
    EXPECT_EQ(replacement.handle, -1) << name;
  }
  EXPECT_EQ(files.files.at(files.pathOf("OLD.PLR")), "OLD");

  const unsigned char byte = 'x';
  FileReplacement kept;
  FileReplacement abandoned;
  ASSERT_FALSE(files.beginNewFile(files.pathOf("KEPT.PLR"), kept));
  ASSERT_FALSE(files.beginNewFile(files.pathOf("GONE.PLR"), abandoned));
  EXPECT_EQ(files.openFiles, 2);
  ASSERT_FALSE(files.writeToReplacement(kept, &byte, 1));
  ASSERT_FALSE(files.writeToReplacement(abandoned, &byte, 1));
  ASSERT_FALSE(files.commitReplacement(kept));
  files.abandonReplacement(abandoned);
  EXPECT_EQ(files.openFiles, 0);
  EXPECT_EQ(files.files.at(files.pathOf("KEPT.PLR")), "x");
  EXPECT_EQ(files.files.count(files.pathOf("GONE.PLR")), 0u);
  EXPECT_TRUE(files.newFilesInProgress.empty());
}

}  // namespace
