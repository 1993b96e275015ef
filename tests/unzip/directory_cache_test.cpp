// A caller asking for the members one by one (count, then the info of each index, as
// the installer and `veldunzip -l` do) reads the central directory once; a changed
// archive is read again. Reads are counted through the shared reader's counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/common/raw_directory.h"
#include "platform/platform.h"
#include "tests/unzip/unzip_fixture.h"

using unzip_test::ArchiveFolder;
using unzip_test::installerRecord;
using unzip_test::TestMember;

namespace {

std::vector<TestMember> numberedMembers(int count) {
  std::vector<TestMember> members(count);
  for (int i = 0; i < count; ++i) {
    members[i].name = "file" + std::to_string(i) + ".txt";
    members[i].data = "data " + std::to_string(i);
  }
  return members;
}

int32_t countAll(const std::string& archive) {
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_COUNTALL, archive);
  const int32_t code = unzipExecute(&record);
  return code == 0 ? record.returnCount : -100 - code;
}

// The member's name, or "<code N>".
std::string nameAt(const std::string& archive, int32_t index) {
  ZipItemInfo info;
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_GETINFOBYINDEX, archive);
  record.zInfo = &info;
  record.index = index;
  const int32_t code = unzipExecute(&record);
  return code == 0 ? std::string(info.name) : "<code " + std::to_string(code) + ">";
}

bool lastWriteTime(const std::string& path, platform::FileTime* time) {
  return platform::fileInfo(path.c_str(), nullptr, time, nullptr) == 0;
}

// Writes bytes over the file and gives it back the last-write time `time`.
bool rewrite(const std::string& path, const std::string& bytes, const platform::FileTime& time) {
  if (!veld_test::writeFile(path, bytes)) return false;
  platform::File* file = nullptr;
  if (platform::fileOpen(path.c_str(), platform::kOpenReadWrite, platform::kShareNone, &file) != 0) return false;
  const bool set = platform::fileSetTimes(file, nullptr, nullptr, &time) == 0;
  return platform::fileClose(file) == 0 && set;
}

}  // namespace

TEST(UnzipDirectoryCache, ListingMemberByMemberReadsTheDirectoryOnce) {
  ArchiveFolder folder(numberedMembers(300));
  const uint64_t before = archive::rawDirectoryReads();
  const int32_t count = countAll(folder.archive());
  ASSERT_EQ(300, count);
  for (int32_t i = 0; i < count; ++i) ASSERT_EQ("file" + std::to_string(i) + ".txt", nameAt(folder.archive(), i));
  EXPECT_EQ(1u, archive::rawDirectoryReads() - before);
  // No call leaves the archive open.
  EXPECT_EQ(0, platform::fileDelete(folder.archive().c_str()));
}

TEST(UnzipDirectoryCache, AChangedArchiveIsReadAgain) {
  // Same size, and given back its time: only the end record tells the two apart.
  const std::string first = unzip_test::buildZip({{"a.txt", "xxx", 0}}).bytes;
  const std::string second = unzip_test::buildZip({{"ab.txt", "x", 0}}).bytes;
  ASSERT_EQ(first.size(), second.size());
  ArchiveFolder folder(first);
  platform::FileTime time{};
  ASSERT_TRUE(lastWriteTime(folder.archive(), &time));
  ASSERT_EQ("a.txt", nameAt(folder.archive(), 0));
  ASSERT_TRUE(rewrite(folder.archive(), second, time));
  EXPECT_EQ("ab.txt", nameAt(folder.archive(), 0));

  // Another size: another count.
  ASSERT_TRUE(veld_test::writeFile(folder.archive(), unzip_test::buildZip(numberedMembers(3)).bytes));
  EXPECT_EQ(3, countAll(folder.archive()));
  // A damaged archive is not taken for the last good one, nor is what follows it.
  ASSERT_TRUE(veld_test::writeFile(folder.archive(), "not an archive"));
  EXPECT_EQ(-100 - UNZIP_NOT_FOUND, countAll(folder.archive()));
  ASSERT_TRUE(veld_test::writeFile(folder.archive(), second));
  EXPECT_EQ("ab.txt", nameAt(folder.archive(), 0));
}
