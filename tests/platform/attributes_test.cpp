// Attributes as Windows reports them, and what read-only and directories refuse.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "tests/support/temp_directory.h"

namespace {

using veld_test::readFile;
using veld_test::TempDirectory;
using veld_test::writeFile;

// Returns the attribute bits of a path. A failed query records a test failure but still returns 0,
// so the calling test goes on and its own comparison fails as well.
uint32_t attributesOf(const std::string& path) {
  uint32_t attributes = 0;
  EXPECT_EQ(0, platform::fileAttributes(path.c_str(), &attributes)) << path;
  return attributes;
}

// Opens with full sharing and closes straight away, handing back only the result code. The handle
// is closed only when one was produced, so a refused open leaves nothing behind.
int openFor(const std::string& path, platform::OpenMode mode) {
  platform::File* file = nullptr;
  int result = platform::fileOpen(path.c_str(), mode, platform::kShareAll, &file);
  if (file) platform::fileClose(file);
  return result;
}

TEST(PlatformAttributes, ReadOnlyIsSetReadBackAndCleared) {
  TempDirectory dir;
  std::string file = dir.path("locked.txt");
  ASSERT_TRUE(writeFile(file, "keep"));
  // A newly written file reports the archive flag and nothing else, so the exact comparisons below
  // see each flag that is later added or removed.
  EXPECT_EQ(platform::kAttrArchive, attributesOf(file));

  // Setting read-only does not replace the archive flag: the value read back holds both bits, not
  // just the one passed.
  ASSERT_EQ(0, platform::fileSetAttributes(file.c_str(), platform::kAttrReadOnly));
  EXPECT_EQ(platform::kAttrArchive | platform::kAttrReadOnly, attributesOf(file));
  // Refused to everyone, root included, as on Windows.
  EXPECT_EQ(platform::kErrAccess, openFor(file, platform::kOpenWrite));
  EXPECT_EQ(platform::kErrAccess, openFor(file, platform::kOpenReadWrite));
  // Deleting is refused like the write opens, and the content is still the original text.
  EXPECT_EQ(platform::kErrAccess, platform::fileDelete(file.c_str()));
  EXPECT_EQ("keep", readFile(file));

  // Setting the normal value clears read-only but keeps archive. After that, rewriting and
  // deleting both succeed.
  ASSERT_EQ(0, platform::fileSetAttributes(file.c_str(), platform::kAttrNormal));
  EXPECT_EQ(platform::kAttrArchive, attributesOf(file));
  EXPECT_TRUE(writeFile(file, "changed"));
  EXPECT_EQ(0, platform::fileDelete(file.c_str()));
}

TEST(PlatformAttributes, CopyOntoAReadOnlyFileIsRefused) {
  TempDirectory dir;
  ASSERT_TRUE(writeFile(dir.path("new.txt"), "new"));
  ASSERT_TRUE(writeFile(dir.path("old.txt"), "old"));
  ASSERT_EQ(0, platform::fileSetAttributes(dir.path("old.txt").c_str(), platform::kAttrReadOnly));
  // A copy onto a read-only target fails with the access error, and the target keeps its old
  // content.
  EXPECT_EQ(platform::kErrAccess, platform::fileCopy(dir.path("new.txt").c_str(), dir.path("old.txt").c_str(), false));
  EXPECT_EQ("old", readFile(dir.path("old.txt")));
}

TEST(PlatformAttributes, DirectoriesAreMarkedAndRefuseFileCalls) {
  TempDirectory dir;
  std::string sub = dir.path("sub");
  ASSERT_EQ(0, platform::directoryCreate(sub.c_str()));
  EXPECT_EQ(platform::kErrExists, platform::directoryCreate(sub.c_str()));
  // The archive bit is masked out so that only the directory flag is pinned, whether or not a
  // directory also carries archive.
  EXPECT_EQ(platform::kAttrDirectory, attributesOf(sub) & ~platform::kAttrArchive);
  // A directory refuses file opens for reading and writing, and deletion as a file, all with the
  // access error.
  EXPECT_EQ(platform::kErrAccess, openFor(sub, platform::kOpenRead));
  EXPECT_EQ(platform::kErrAccess, openFor(sub, platform::kOpenWrite));
  EXPECT_EQ(platform::kErrAccess, platform::fileDelete(sub.c_str()));

  ASSERT_TRUE(writeFile(dir.path("sub\\f"), "x"));
  EXPECT_EQ(platform::kErrAccess, platform::directoryRemove(sub.c_str()));  // not empty
  // Removing a file as a directory gives the invalid error, not the access error that a non-empty
  // directory gives.
  EXPECT_EQ(platform::kErrInvalid, platform::directoryRemove(dir.path("sub\\f").c_str()));
  ASSERT_EQ(0, platform::fileDelete(dir.path("sub\\f").c_str()));
  EXPECT_EQ(0, platform::directoryRemove(sub.c_str()));
  // Removing a directory that is already gone gives not found. Creating under a missing parent
  // also gives not found, so creation makes only one level.
  EXPECT_EQ(platform::kErrNotFound, platform::directoryRemove(sub.c_str()));
  EXPECT_EQ(platform::kErrNotFound, platform::directoryCreate(dir.path("a\\b").c_str()));
}

TEST(PlatformAttributes, HiddenFiles) {
  TempDirectory dir;
  ASSERT_TRUE(writeFile(dir.path("plain"), ""));
  ASSERT_TRUE(writeFile(dir.path(".dot"), ""));
  EXPECT_EQ(0u, attributesOf(dir.path("plain")) & platform::kAttrHidden);
  // The call succeeds on both platforms. Only Windows reports the flag back afterwards.
  ASSERT_EQ(0, platform::fileSetAttributes(dir.path("plain").c_str(), platform::kAttrHidden));
#ifdef _WIN32
  EXPECT_EQ(platform::kAttrHidden | platform::kAttrArchive, attributesOf(dir.path("plain")));
  // Rewriting a hidden file works and keeps it hidden.
  EXPECT_TRUE(writeFile(dir.path("plain"), "again"));
  EXPECT_EQ("again", readFile(dir.path("plain")));
  EXPECT_TRUE(attributesOf(dir.path("plain")) & platform::kAttrHidden);
#else
  // Linux keeps no hidden flag: a name is hidden by its leading dot.
  EXPECT_EQ(platform::kAttrArchive, attributesOf(dir.path("plain")));
  EXPECT_EQ(platform::kAttrHidden | platform::kAttrArchive, attributesOf(dir.path(".dot")));
  ASSERT_EQ(0, platform::directoryCreate(dir.path(".config").c_str()));
  // A dot-named directory reports hidden and directory, but not archive.
  EXPECT_EQ(platform::kAttrHidden | platform::kAttrDirectory, attributesOf(dir.path(".config")));
#endif
}

TEST(PlatformAttributes, FileInfoReportsSizeTimeAndAttributes) {
  TempDirectory dir;
  std::string file = dir.path("info.bin");
  ASSERT_TRUE(writeFile(file, std::string(1000, 'x')));
  uint64_t size = 0;
  platform::FileTime written = {0, 0};
  uint32_t attributes = 0;
  // One call fills size, last write time and attributes together.
  ASSERT_EQ(0, platform::fileInfo(file.c_str(), &size, &written, &attributes));
  EXPECT_EQ(1000u, size);
  EXPECT_EQ(platform::kAttrArchive, attributes);
  platform::File* handle = nullptr;
  ASSERT_EQ(0, platform::fileOpen(file.c_str(), platform::kOpenRead, platform::kShareAll, &handle));
  platform::FileTime fromHandle;
  ASSERT_EQ(0, platform::fileLastWriteTime(handle, &fromHandle));
  platform::fileClose(handle);
  // The write time read by path and the one read from an open handle must agree in both halves.
  EXPECT_EQ(written.low, fromHandle.low);
  EXPECT_EQ(written.high, fromHandle.high);
  // Out-pointers may be null: a missing file still reports not found when only the size is asked
  // for, and an existing file succeeds with none asked for.
  EXPECT_EQ(platform::kErrNotFound, platform::fileInfo(dir.path("none").c_str(), &size, nullptr, nullptr));
  EXPECT_EQ(0, platform::fileInfo(file.c_str(), nullptr, nullptr, nullptr));
}

}  // namespace
