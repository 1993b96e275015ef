// The counting and info functions (1, 3, 7).
#include <gtest/gtest.h>
#include <string.h>

#include "tests/unzip/unzip_fixture.h"

using unzip_test::ArchiveFolder;
using unzip_test::installerRecord;
using unzip_test::MessageLog;
using unzip_test::TestMember;

namespace {

// ZipItemInfo is packed: its fields are copied before gtest takes references.
template <class T>
T field(T value) {
  return value;
}

// Holds a directory member, two files under Data and setup.ini at the top level. Only "A long
// name.txt" at index 3 is not an 8.3 name.
std::vector<TestMember> mixedMembers() {
  std::vector<TestMember> members(4);
  members[0] = unzip_test::directoryMember("Data/");
  members[1].name = "Data/readme.txt";
  members[1].data = "read me";
  members[2].name = "setup.ini";
  members[2].data = "[setup]";
  members[3].name = "Data/A long name.txt";
  members[3].data = std::string(1000, 'z');
  return members;
}

// Returns the count, or -100 minus the code on failure, so that a failing code (for example 47
// giving -147) can't be read as a count. returnCount starts at -1 so an untouched value would
// show.
int32_t countMatching(const std::string& archive, const char* filespec, bool recurse, uint16_t subOptions = 0,
                      bool noDirectoryItems = false) {
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_COUNTMATCHING, archive);
  record.noDirectoryItemsFlag = noDirectoryItems;
  record.lpszFilespec = filespec;
  record.recurseFlag = recurse;
  record.wUnzipSubOptions = subOptions;
  record.returnCount = -1;
  int32_t code = unzipExecute(&record);
  return code == 0 ? record.returnCount : -100 - code;
}

TEST(UnzipCount, CountsMembersMatchingTheItemList) {
  std::vector<TestMember> members = mixedMembers();
  members.pop_back();  // a directory member and two files, as the installer's case
  ArchiveFolder folder(members);
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_COUNTALL, folder.archive());
  ASSERT_EQ(0, unzipExecute(&record));
  EXPECT_EQ(3, record.returnCount);
  EXPECT_EQ(3, countMatching(folder.archive(), "*.*", true));   // directory members count
  // Without recursion only top-level members match.
  EXPECT_EQ(2, countMatching(folder.archive(), "*.*", false));  // "Data/" and setup.ini
  EXPECT_EQ(1, countMatching(folder.archive(), "*.txt", true));
  EXPECT_EQ(0, countMatching(folder.archive(), "*.txt", false));
  // Matching ignores case, and a quoted name works within the space-separated list.
  EXPECT_EQ(2, countMatching(folder.archive(), "README.TXT \"setup.ini\"", true));
  // A backslash in the pattern matches the slash in "Data/readme.txt", and case is ignored.
  EXPECT_EQ(1, countMatching(folder.archive(), "data\\*.*", false));
  EXPECT_EQ(0, countMatching(folder.archive(), "nothing", true));
  EXPECT_EQ(2, countMatching(folder.archive(), "*.*", true, 0, true));  // directory members skipped
}

TEST(UnzipCount, EightDotThreeOptionHidesLongNames) {
  ArchiveFolder folder(mixedMembers());
  // Counts the directory member as well as all three files.
  EXPECT_EQ(4, countMatching(folder.archive(), "*.*", true));
  EXPECT_EQ(3, countMatching(folder.archive(), "*.*", true, UNZIP_ONLY_8_3_NAMES));
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_COUNTALL, folder.archive());
  record.wUnzipSubOptions = UNZIP_ONLY_8_3_NAMES;
  ASSERT_EQ(0, unzipExecute(&record));
  EXPECT_EQ(3, record.returnCount);

  ZipItemInfo info;
  MessageLog messages;
  record = installerRecord(UNZIP_GETINFOBYINDEX, folder.archive());
  messages.attach(&record);
  record.wUnzipSubOptions = UNZIP_ONLY_8_3_NAMES;
  record.zInfo = &info;
  record.index = 3;
  // Index 3 is the long name, so asking for it under this option fails with 47.
  EXPECT_EQ(47, unzipExecute(&record));
  EXPECT_EQ("Varnok UnZIP Error: Command syntax error (Index references Long File Name.)\n", messages.lastError());
}

TEST(UnzipInfo, FillsTheItemInfoOfAMember) {
  std::vector<TestMember> members = mixedMembers();
  members[3].externalAttributes = 0x21;
  // The date is (year-1980)<<9 | month<<5 | day, so 27 gives 2007.
  members[3].dosDate = (27 << 9) | (12 << 5) | 31;   // 2007-12-31
  members[3].dosTime = (23 << 11) | (59 << 5) | 29;  // 23:59:58
  members[3].flags = 0x0002;
  ArchiveFolder folder(members);
  ZipItemInfo info;
  // Filling with 0x55 makes any field the engine leaves unwritten show up.
  memset(&info, 0x55, sizeof info);
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_GETINFOBYINDEX, folder.archive());
  record.zInfo = &info;
  record.index = 3;
  ASSERT_EQ(0, unzipExecute(&record));
  EXPECT_EQ(3, field(info.index));
  EXPECT_EQ(1000u, field(info.uncompressedSize));
  EXPECT_EQ(unzip_test::deflateRaw(members[3].data).size(), field(info.compressedSize));
  EXPECT_EQ(8, field(info.method));
  EXPECT_EQ(2, field(info.flags));
  // The member's name has a folder part, "Data/"; setup.ini below gives 0.
  EXPECT_EQ(1, field(info.folderFlag));
  EXPECT_EQ(unzip_test::crcOf(members[3].data), field(info.crc));
  EXPECT_STREQ("12/31/07  23:59", info.dateTime);
  EXPECT_STREQ("Data/A long name.txt", info.name);
  // The bit 0x10000 is added to the member's own 0x21 because the name is not 8.3.
  EXPECT_EQ(0x21u + 0x10000u, field(info.attributes));  // not an 8.3 name
  EXPECT_EQ(58u, field(info.seconds));
  EXPECT_EQ(0u, field(info.reserved));

  record.index = 2;
  ASSERT_EQ(0, unzipExecute(&record));
  EXPECT_STREQ("setup.ini", info.name);
  EXPECT_EQ(0, field(info.folderFlag));
  EXPECT_EQ(0x20u, field(info.attributes));
  // setup.ini carries the fixture's default date and time.
  EXPECT_STREQ("02/29/24  13:45", info.dateTime);
  EXPECT_EQ(6u, field(info.seconds));  // the two-second field 3
}

TEST(UnzipInfo, NamesAreConvertedFromOemUnlessTheArchiveIsAnsi) {
  std::vector<TestMember> members(2);
  members[0].name = "caf\x82.txt";       // OEM 850 e acute
  members[1].name = "na\xc3\xafve.txt";  // UTF-8 i diaeresis, flagged
  // Flag 0x0800 marks the name as UTF-8.
  members[1].flags = 0x0800;
  ArchiveFolder folder(members);
  ZipItemInfo info;
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_GETINFOBYINDEX, folder.archive());
  record.zInfo = &info;
  record.index = 0;
  ASSERT_EQ(0, unzipExecute(&record));
  EXPECT_STREQ("caf\xe9.txt", info.name);
  // With this option, names are kept as stored, without OEM conversion.
  record.wUnzipSubOptions = UNZIP_ANSI_NAMES;
  ASSERT_EQ(0, unzipExecute(&record));
  EXPECT_STREQ("caf\x82.txt", info.name);
  record.index = 1;
  ASSERT_EQ(0, unzipExecute(&record));
  // A UTF-8 name is still turned into one ANSI byte, 0xEF.
  EXPECT_STREQ("na\xefve.txt", info.name);
}

TEST(UnzipInfo, GenerationFourMayAskForTheExtendedRecord) {
  ArchiveFolder folder(mixedMembers());
  ZipItemInfo info;
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_GETINFOBYINDEX, folder.archive());
  record.structSize = UNZIP_GENERATION_SIZE_4;
  // Only pZipInfoEx is given, and a generation 4 record is filled through it.
  record.pZipInfoEx = &info;
  record.index = 2;
  ASSERT_EQ(0, unzipExecute(&record));
  EXPECT_STREQ("setup.ini", info.name);
}

}  // namespace
