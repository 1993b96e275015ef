/*
 * Checks the directory that a single-exe installer carries after its image: records of name,
 * offset and size, then a trailer holding the directory's offset and count and ending in a tag.
 * readPackageDirectory looks for that tag at the end of the file, bounds-checks the trailer and
 * returns the records it can read. findPackagedFile then finds one of them by name. The helpers
 * build record and trailer bytes with the format's own writers, and readFrom writes them out as
 * setup.exe and reads them back through the platform file layer.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "package/package_format.h"
#include "tests/support/temp_directory.h"

using namespace package;

namespace {

// One fixed-size record; the EXPECT fails the calling test if writeDirectoryRecord refuses the
// name.
std::string record(const char* name, uint32_t offset, uint32_t size) {
  uint8_t r[kDirectoryRecordSize];
  EXPECT_TRUE(writeDirectoryRecord(name, offset, size, r));
  return std::string(reinterpret_cast<char*>(r), sizeof r);
}

std::string trailer(uint32_t offset, uint32_t count) {
  uint8_t t[kTrailerSize];
  writeTrailer(offset, count, t);
  return std::string(reinterpret_cast<char*>(t), sizeof t);
}

struct Read {
  int result;
  bool found;
  std::vector<DirectoryEntry> entries;
};

// The result is the entry count, or a negative error; on an error the copy loop does nothing, so
// no entries come back. The entries array belongs to the caller and is released with free once it
// has been copied.
Read readFrom(const veld_test::TempDirectory& dir, const std::string& bytes) {
  const std::string path = dir.path("setup.exe");
  EXPECT_TRUE(veld_test::writeFile(path, bytes));
  platform::File* file = nullptr;
  EXPECT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareRead, &file));
  DirectoryEntry* entries = nullptr;
  Read read{readPackageDirectory(file, &read.found, &entries), false, {}};
  platform::fileClose(file);
  for (int i = 0; i < read.result; ++i) read.entries.push_back(entries[i]);
  free(entries);
  return read;
}

}  // namespace

// Worked layout: a 1000-byte image, then ZIP0 (4 bytes at 1000), FILELIST (8 at 1004) and the
// 13-byte info line at 1012, so the directory starts at 1025; the trailer's last 14 bytes are the
// tag with its terminating zero.
TEST(PackageDirectory, RecordsAndTrailerReadBack) {
  veld_test::TempDirectory dir;
  const std::string image(1000, 'I'), zip0 = "ZIP0", filelist = "FILELIST", info = "VELDSETUP,...";
  std::string exe = image + zip0 + filelist + info;
  const uint32_t directory = static_cast<uint32_t>(exe.size());
  exe += record("0-0.zip", 1000, 4) + record("filelist.zip", 1004, 8) + record("instinfo.txt", 1012, 13);
  exe += trailer(directory, 3);
  EXPECT_EQ(std::string("VELDSETUPDATA") + '\0', exe.substr(exe.size() - 14));

  Read read = readFrom(dir, exe);
  ASSERT_EQ(3, read.result);
  EXPECT_TRUE(read.found);
  // The lookup ignores case, so INSTINFO.TXT finds instinfo.txt, but it matches whole names only,
  // so the prefix instinfo.tx finds nothing.
  const DirectoryEntry* info2 = findPackagedFile(read.entries.data(), 3, "INSTINFO.TXT");
  ASSERT_NE(nullptr, info2);
  EXPECT_EQ(info, exe.substr(info2->offset, info2->size));
  EXPECT_EQ(nullptr, findPackagedFile(read.entries.data(), 3, "instinfo.tx"));
}

// A record holds its fields as zero-terminated text: a 15-character name with both numbers at the
// uint32 maximum still fits, while a 16-character name, an empty name or a name with a comma is
// refused.
TEST(PackageDirectory, RefusesNamesThatDoNotFitARecord) {
  uint8_t r[kDirectoryRecordSize];
  EXPECT_TRUE(writeDirectoryRecord("123456789012345", 4294967295u, 4294967295u, r));  // 15 characters
  EXPECT_STREQ("123456789012345,4294967295,4294967295", reinterpret_cast<char*>(r));
  EXPECT_FALSE(writeDirectoryRecord("1234567890123456", 0, 0, r));
  EXPECT_FALSE(writeDirectoryRecord("", 0, 0, r));
  EXPECT_FALSE(writeDirectoryRecord("a,b", 0, 0, r));
}

// found turns true once the tag is present, even when the trailer is then rejected. A directory
// that starts at 190 has its record run past 200, where the trailer begins. A record with no zero,
// or one missing a field, is skipped without failing the read, so the record after it still
// counts.
TEST(PackageDirectory, SurvivesDamagedTrailersAndRecords) {
  veld_test::TempDirectory dir;
  const std::string image(200, 'I');
  const std::string noZero(64, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    int result;
    bool found;
  } cases[] = {
      {"no tag", image, 0, false},
      {"shorter than a trailer", "VELDSETUPDATA", 0, false},
      {"offset past the end", image + trailer(1u << 30, 1), platform::kErrInvalid, true},
      {"count past the end", image + record("a", 0, 1) + trailer(200, 1000000), platform::kErrInvalid, true},
      {"count that wraps", image + trailer(200, 0xffffffffu), platform::kErrInvalid, true},
      {"directory overlapping the trailer", image + trailer(190, 1), platform::kErrInvalid, true},
      {"empty directory", image + trailer(200, 0), 0, true},
      {"record without zero and field", image + noZero + trailer(200, 1), 0, true},
      {"record with a missing field skipped", image + std::string("a,1") + std::string(61, '\0') +
                                                  record("b", 0, 1) + trailer(200, 2),
       1, true},
  };
  for (const Case& c : cases) {
    Read read = readFrom(dir, c.bytes);
    EXPECT_EQ(c.result, read.result) << c.name;
    EXPECT_EQ(c.found, read.found) << c.name;
  }
}
