// Open files, whole-file calls and their errors, sharing, and injected faults.
#include <gtest/gtest.h>

#include <string>

#include "platform/faults.h"
#include "platform/memory.h"
#include "platform/platform.h"
#include "tests/support/temp_directory.h"

namespace {

using veld_test::readFile;
using veld_test::TempDirectory;
using veld_test::writeFile;

// Opens and immediately closes, returning only the status. It closes only when fileOpen handed
// back a handle, so a refused open leaves nothing behind. Because the handle is gone before
// returning, a later kShareNone open in the same test is not blocked by it.
int openResult(const std::string& path, platform::OpenMode mode, platform::Sharing sharing) {
  platform::File* file = nullptr;
  int result = platform::fileOpen(path.c_str(), mode, sharing, &file);
  if (file) platform::fileClose(file);
  return result;
}

// One handle created with kOpenCreateNew both writes and reads. After the 11-byte write the
// position is 11, so the test must seek back before any read can return data.
TEST(PlatformFiles, ReadWriteSeekAndSize) {
  TempDirectory dir;
  std::string path = dir.path("data.bin");
  platform::File* file = nullptr;
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenCreateNew, platform::kShareNone, &file));
  ASSERT_EQ(0, platform::fileWrite(file, "hello world", 11));
  uint64_t position = 0, size = 0;
  // Offset 6 of "hello world" is the 'w', so the read below returns the last five bytes.
  ASSERT_EQ(0, platform::fileSeek(file, 6, platform::kSeekSet, &position));
  EXPECT_EQ(6u, position);
  char buffer[16] = {};
  size_t got = 0;
  ASSERT_EQ(0, platform::fileRead(file, buffer, sizeof buffer, &got));
  EXPECT_EQ("world", std::string(buffer, got));
  // A read at the end of the file succeeds and reports zero bytes rather than an error, so callers
  // detect the end by got being 0.
  ASSERT_EQ(0, platform::fileRead(file, buffer, sizeof buffer, &got));
  EXPECT_EQ(0u, got);  // the end
  // kSeekEnd counts from the size: 11 - 5 = 6, the same 'w'. Writing one byte there overwrites it,
  // and a kSeekCur seek of 0 then reports 6 + 1 = 7.
  ASSERT_EQ(0, platform::fileSeek(file, -5, platform::kSeekEnd, &position));
  EXPECT_EQ(6u, position);
  ASSERT_EQ(0, platform::fileWrite(file, "W", 1));
  ASSERT_EQ(0, platform::fileSeek(file, 0, platform::kSeekCur, &position));
  EXPECT_EQ(7u, position);
  // From 7, seeking back 100 would land at -93 and is refused. A null position pointer is accepted
  // for the result.
  EXPECT_EQ(platform::kErrInvalid, platform::fileSeek(file, -100, platform::kSeekCur, nullptr));
  // The size stays 11 because the in-place overwrite did not extend the file.
  ASSERT_EQ(0, platform::fileSize(file, &size));
  EXPECT_EQ(11u, size);
  ASSERT_EQ(0, platform::fileClose(file));
  EXPECT_EQ("hello World", readFile(path));

  // Read and write in place; writing through a reading handle is refused.
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenReadWrite, platform::kShareNone, &file));
  // kOpenReadWrite keeps the content and starts at offset 0, so this single byte replaces the
  // leading 'h'.
  ASSERT_EQ(0, platform::fileWrite(file, "J", 1));
  ASSERT_EQ(0, platform::fileClose(file));
  EXPECT_EQ("Jello World", readFile(path));
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareAll, &file));
  // Even a handle that shares everything refuses writes when it was opened only for reading.
  EXPECT_EQ(platform::kErrAccess, platform::fileWrite(file, "x", 1));
  ASSERT_EQ(0, platform::fileClose(file));

  // kOpenWrite truncates and cannot read; kOpenCreateNew refuses an existing file.
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenWrite, platform::kShareNone, &file));
  // A handle opened with kOpenWrite refuses reads.
  EXPECT_EQ(platform::kErrAccess, platform::fileRead(file, buffer, sizeof buffer, &got));
  // Since kOpenWrite truncated, these 5 bytes leave exactly "short" and not "short World".
  ASSERT_EQ(0, platform::fileWrite(file, "short", 5));
  ASSERT_EQ(0, platform::fileClose(file));
  EXPECT_EQ("short", readFile(path));
  // The second check confirms that the refused create did not truncate or rewrite the existing
  // file.
  EXPECT_EQ(platform::kErrExists, openResult(path, platform::kOpenCreateNew, platform::kShareAll));
  EXPECT_EQ("short", readFile(path));
}

// Each call naming an absent file or folder reports kErrNotFound rather than some other error.
TEST(PlatformFiles, MissingFilesAndDirectoriesAreNotFound) {
  TempDirectory dir;
  // inMissing puts a name inside a folder "no" that does not exist. Even kOpenWrite, which would
  // create a missing file, cannot create it there.
  std::string missing = dir.path("missing.txt"), inMissing = dir.path("no\\where.txt");
  EXPECT_EQ(platform::kErrNotFound, openResult(missing, platform::kOpenRead, platform::kShareAll));
  EXPECT_EQ(platform::kErrNotFound, openResult(missing, platform::kOpenReadWrite, platform::kShareAll));
  EXPECT_EQ(platform::kErrNotFound, openResult(inMissing, platform::kOpenWrite, platform::kShareAll));
  // Left unset because only the result of the failing call is checked.
  uint32_t attributes;
  EXPECT_EQ(platform::kErrNotFound, platform::fileAttributes(missing.c_str(), &attributes));
  EXPECT_EQ(platform::kErrNotFound, platform::fileDelete(missing.c_str()));
  // The target "x" is free in both the rename and the copy, so only the missing source can cause
  // the error.
  EXPECT_EQ(platform::kErrNotFound, platform::fileRename(missing.c_str(), dir.path("x").c_str()));
  EXPECT_EQ(platform::kErrNotFound, platform::fileCopy(missing.c_str(), dir.path("x").c_str(), false));
  EXPECT_EQ(platform::kErrNotFound, platform::fileSetAttributes(missing.c_str(), platform::kAttrNormal));
}

// Each listed character makes both a file open and a directory create return kErrInvalid rather
// than kErrNotFound. The name is streamed into the failure message so a failing character is
// identifiable.
TEST(PlatformFiles, CharactersNoFileNameHoldsAreInvalid) {
  TempDirectory dir;
  for (const char* name : {"a*b.txt", "a?b.txt", "a<b", "a>b", "a|b", "a\"b", "tab\there"}) {
    EXPECT_EQ(platform::kErrInvalid, openResult(dir.path(name), platform::kOpenWrite, platform::kShareAll)) << name;
    EXPECT_EQ(platform::kErrInvalid, platform::directoryCreate(dir.path(name).c_str())) << name;
  }
}

// Renaming never replaces an existing target, whether that target is a file or a directory.
TEST(PlatformFiles, RenameNeverReplaces) {
  TempDirectory dir;
  std::string a = dir.path("a.txt"), b = dir.path("b.txt");
  ASSERT_TRUE(writeFile(a, "A"));
  ASSERT_TRUE(writeFile(b, "B"));
  // The target exists, so the rename is refused.
  EXPECT_EQ(platform::kErrExists, platform::fileRename(a.c_str(), b.c_str()));
  // The target differs only in case and is still refused, which shows that names compare
  // case-insensitively.
  EXPECT_EQ(platform::kErrExists, platform::fileRename(a.c_str(), dir.path("B.TXT").c_str()));
  EXPECT_EQ("A", readFile(a));
  EXPECT_EQ("B", readFile(b));

  // A free target name succeeds. Reading the old name afterwards gives readFile's error text
  // because that name is gone.
  ASSERT_EQ(0, platform::fileRename(a.c_str(), dir.path("c.txt").c_str()));
  EXPECT_EQ("<error -1>", readFile(a));
  EXPECT_EQ("A", readFile(dir.path("c.txt")));
  // A change of case only renames the file itself (Wine succeeds but keeps the
  // old case).
  ASSERT_EQ(0, platform::fileRename(dir.path("c.txt").c_str(), dir.path("C.Txt").c_str()));
  platform::FindData data;
  platform::Find* find = nullptr;
  // The pattern "c.*" must find exactly one entry. The findNext returning kErrNotFound shows that
  // the case-only rename left no second copy under the old spelling.
  ASSERT_EQ(0, platform::findFirst(dir.path("c.*").c_str(), &data, &find));
  // The spelling check is skipped only under Wine, which keeps the old case.
  if (!veld_test::runningUnderWine()) {
    EXPECT_STREQ("C.Txt", data.name);
  }
  EXPECT_EQ(platform::kErrNotFound, platform::findNext(find, &data));
  // Releases the search handle that findFirst returned.
  platform::findClose(find);
  // Directories move too.
  ASSERT_EQ(0, platform::directoryCreate(dir.path("d").c_str()));
  // A directory renames like a file.
  ASSERT_EQ(0, platform::fileRename(dir.path("d").c_str(), dir.path("e").c_str()));
  // The moved directory "e" counts as an existing target, so renaming a file onto it is refused.
  EXPECT_EQ(platform::kErrExists, platform::fileRename(b.c_str(), dir.path("e").c_str()));
}

// fileReplace moves the temporary file onto the saved name, and succeeds even when the saved file
// does not exist yet.
TEST(PlatformFiles, ReplaceTakesThePlaceOfTheOldFile) {
  TempDirectory dir;
  std::string saved = dir.path("project.isf"), temporary = dir.path("project.isf.~tmp");
  ASSERT_TRUE(writeFile(temporary, "first"));
  ASSERT_EQ(0, platform::fileReplace(temporary.c_str(), saved.c_str()));  // nothing to replace yet
  ASSERT_TRUE(writeFile(temporary, "second"));
  // The second call overwrites "first" with "second" and consumes the temporary name.
  ASSERT_EQ(0, platform::fileReplace(temporary.c_str(), saved.c_str()));
  EXPECT_EQ("second", readFile(saved));
  EXPECT_EQ("<error -1>", readFile(temporary));
  // The temporary name no longer exists, so a third replace has no source to move.
  EXPECT_EQ(platform::kErrNotFound, platform::fileReplace(temporary.c_str(), saved.c_str()));

  ASSERT_TRUE(writeFile(temporary, "third"));
  // With the saved file read-only the replace fails with kErrAccess, and both files keep their
  // contents. A failed replace therefore loses neither version.
  ASSERT_EQ(0, platform::fileSetAttributes(saved.c_str(), platform::kAttrReadOnly));
  EXPECT_EQ(platform::kErrAccess, platform::fileReplace(temporary.c_str(), saved.c_str()));
  EXPECT_EQ("second", readFile(saved));
  EXPECT_EQ("third", readFile(temporary));
  ASSERT_EQ(0, platform::directoryCreate(dir.path("folder").c_str()));
  // A directory as the target is also refused with kErrAccess, and the temporary file survives.
  EXPECT_EQ(platform::kErrAccess, platform::fileReplace(temporary.c_str(), dir.path("folder").c_str()));
  EXPECT_EQ("third", readFile(temporary));
}

TEST(PlatformFiles, CopyKeepsContentAndTimeAndNeverDestroysItsSource) {
  TempDirectory dir;
  std::string from = dir.path("from.bin"), to = dir.path("to.bin");
  // 200000 bytes, each one i * 7 truncated to a char. For example, byte 37 holds 259, which is
  // stored as 3 for an 8-bit char. The content includes zero bytes, so a copy that stopped at a
  // zero or dropped any stretch would compare unequal.
  std::string content(200000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(writeFile(from, content));
  platform::File* file = nullptr;
  // A fixed last-write time is set before the copy so the test can check that it is carried over.
  const platform::FileTime stamp = {0x12345670u, 0x01D0A000u};
  ASSERT_EQ(0, platform::fileOpen(from.c_str(), platform::kOpenReadWrite, platform::kShareNone, &file));
  // Only the last argument, the last-write time, is given. The two null arguments leave the other
  // times as they are.
  ASSERT_EQ(0, platform::fileSetTimes(file, nullptr, nullptr, &stamp));
  ASSERT_EQ(0, platform::fileClose(file));

  // With true, the copy fails if the target exists (checked below). With false, the copy
  // overwrites the target.
  ASSERT_EQ(0, platform::fileCopy(from.c_str(), to.c_str(), true));
  EXPECT_EQ(content, readFile(to));
  platform::FileTime copied = {0, 0};
  // The second output of fileInfo is the last-write time. It must equal the source stamp in both
  // halves.
  ASSERT_EQ(0, platform::fileInfo(to.c_str(), nullptr, &copied, nullptr));
  EXPECT_EQ(stamp.low, copied.low);
  EXPECT_EQ(stamp.high, copied.high);

  ASSERT_TRUE(writeFile(to, "other"));
  EXPECT_EQ(platform::kErrExists, platform::fileCopy(from.c_str(), to.c_str(), true));
  EXPECT_EQ("other", readFile(to));
  ASSERT_EQ(0, platform::fileCopy(from.c_str(), to.c_str(), false));
  EXPECT_EQ(content, readFile(to));

  // Onto itself (in another case too): refused, the file intact.
  EXPECT_EQ(platform::kErrSharing, platform::fileCopy(from.c_str(), from.c_str(), false));
  EXPECT_EQ(platform::kErrSharing, platform::fileCopy(from.c_str(), dir.path("FROM.BIN").c_str(), false));
  EXPECT_EQ(content, readFile(from));
}

// Each fault setter lets the given number of calls of its kind succeed and then fails every later
// one with the given code, until faultReset.
TEST(PlatformFiles, FaultInjectionFailsTheChosenCallOfEachKind) {
  TempDirectory dir;
  std::string path = dir.path("faults.txt");
  platform::File* file = nullptr;
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenWrite, platform::kShareNone, &file));
  // With a count of 2, writes 1 and 2 pass, writes 3 and 4 fail, and after the reset write 5
  // passes. The failed writes store nothing, so the file reads "125".
  platform::faultFailWrites(2, platform::kErrDiskFull);
  EXPECT_EQ(0, platform::fileWrite(file, "1", 1));
  EXPECT_EQ(0, platform::fileWrite(file, "2", 1));
  EXPECT_EQ(platform::kErrDiskFull, platform::fileWrite(file, "3", 1));
  EXPECT_EQ(platform::kErrDiskFull, platform::fileWrite(file, "4", 1));
  platform::faultReset();
  EXPECT_EQ(0, platform::fileWrite(file, "5", 1));
  ASSERT_EQ(0, platform::fileClose(file));
  EXPECT_EQ("125", readFile(path));

  // One open passes. Every later open then fails, including the kOpenWrite open. The unchanged
  // "125" afterwards shows that the failed kOpenWrite open did not truncate the file.
  platform::faultFailOpens(1, platform::kErrSharing);
  EXPECT_EQ(0, openResult(path, platform::kOpenRead, platform::kShareAll));
  EXPECT_EQ(platform::kErrSharing, openResult(path, platform::kOpenRead, platform::kShareAll));
  EXPECT_EQ(platform::kErrSharing, openResult(path, platform::kOpenWrite, platform::kShareAll));
  platform::faultReset();
  EXPECT_EQ("125", readFile(path));

  // A count of 0 fails the very first write. The fault code 7 is not an error code, so the write
  // reports kErrOther in its place.
  platform::faultFailWrites(0, 7);  // a code that is not an error still fails
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenWrite, platform::kShareNone, &file));
  EXPECT_EQ(platform::kErrOther, platform::fileWrite(file, "x", 1));
  platform::faultReset();
  // The faults are reset before this close, and its result is not checked.
  platform::fileClose(file);

  // Rewrites the file, which is empty after the kOpenWrite open above, so that the reads below
  // have known bytes to return.
  ASSERT_TRUE(writeFile(path, "abc"));
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareNone, &file));
  char c = 0;
  size_t got = 0;
  // The first read returns 'a'. The second read fails and reports zero bytes read.
  platform::faultFailReads(1, platform::kErrOther);
  EXPECT_EQ(0, platform::fileRead(file, &c, 1, &got));
  EXPECT_EQ(platform::kErrOther, platform::fileRead(file, &c, 1, &got));
  EXPECT_EQ(0u, got);
  // A count of 0 fails the first seek, so nothing is moved.
  platform::faultFailSeeks(0, platform::kErrInvalid);
  EXPECT_EQ(platform::kErrInvalid, platform::fileSeek(file, 0, platform::kSeekSet, nullptr));
  platform::faultReset();
  // Neither the failed read nor the failed seek moved the position.
  ASSERT_EQ(0, platform::fileRead(file, &c, 1, &got));
  EXPECT_EQ('b', c);

  // A failed close still releases the file: it can be opened alone again.
  platform::faultFailCloses(0, platform::kErrDiskFull);
  // The close reports the injected kErrDiskFull. The exclusive kShareNone open that follows would
  // fail if the handle were still held.
  EXPECT_EQ(platform::kErrDiskFull, platform::fileClose(file));
  platform::faultReset();
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenReadWrite, platform::kShareNone, &file));
  EXPECT_EQ(0, platform::fileClose(file));

  // The first two allocations succeed and the last two return null. After the reset, even a
  // zero-byte request returns a real pointer that must be freed.
  platform::faultFailAllocations(2);
  void* blocks[4];
  for (void*& block : blocks) block = platform::memoryAllocate(64);
  platform::faultReset();
  EXPECT_TRUE(blocks[0] && blocks[1]);
  EXPECT_FALSE(blocks[2] || blocks[3]);
  void* afterReset = platform::memoryAllocate(0);
  EXPECT_NE(nullptr, afterReset);
  for (void* block : blocks) platform::memoryFree(block);
  platform::memoryFree(afterReset);
}

#ifdef _WIN32
// Each handle's sharing flags limit what other opens and deletes may do while the handle is open.
TEST(PlatformFiles, SharingIsEnforcedOnWindows) {
  TempDirectory dir;
  std::string path = dir.path("shared.txt");
  ASSERT_TRUE(writeFile(path, "data"));
  platform::File* file = nullptr;
  // A kShareNone handle keeps out any other open, even one that offers to share everything.
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareNone, &file));
  EXPECT_EQ(platform::kErrSharing, openResult(path, platform::kOpenRead, platform::kShareAll));
  ASSERT_EQ(0, platform::fileClose(file));

  // This handle writes and shares only reading. A reader that shares everything gets in, but a
  // reader sharing only reading conflicts with the write access, and a second writer conflicts
  // with the read-only sharing. A delete is refused while the handle is open.
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenReadWrite, platform::kShareRead, &file));
  EXPECT_EQ(0, openResult(path, platform::kOpenRead, platform::kShareAll));           // a reader gets in
  EXPECT_EQ(platform::kErrSharing, openResult(path, platform::kOpenRead, platform::kShareRead));  // must share our writing
  EXPECT_EQ(platform::kErrSharing, openResult(path, platform::kOpenReadWrite, platform::kShareAll));
  EXPECT_EQ(platform::kErrSharing, platform::fileDelete(path.c_str()));
  ASSERT_EQ(0, platform::fileClose(file));
}
#else
// On Linux the sharing flags are not enforced, so a second exclusive open beside a kShareNone
// handle succeeds.
TEST(PlatformFiles, LinuxDoesNotEnforceSharingAndReportsAFullDevice) {
  TempDirectory dir;
  std::string path = dir.path("shared.txt");
  ASSERT_TRUE(writeFile(path, "data"));
  platform::File* file = nullptr;
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareNone, &file));
  EXPECT_EQ(0, openResult(path, platform::kOpenReadWrite, platform::kShareNone));
  ASSERT_EQ(0, platform::fileClose(file));

  // Drive Z names the Linux root, so this path reaches /dev/full. Opening it succeeds, but every
  // write reports no space, which surfaces as kErrDiskFull. The close result is not checked.
  ASSERT_EQ(0, platform::fileOpen("Z:\\dev\\full", platform::kOpenWrite, platform::kShareNone, &file));
  EXPECT_EQ(platform::kErrDiskFull, platform::fileWrite(file, "x", 1));
  platform::fileClose(file);
}
#endif

}  // namespace
