// Extraction (function 8): targets, folders, times, attributes, existing files,
// damaged data, a full disk, status callbacks.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "archive/common/dos_time.h"
#include "platform/faults.h"
#include "platform/platform.h"
#include "tests/unzip/unzip_fixture.h"

#ifdef _WIN32
#include <windows.h>
#endif

using unzip_test::ArchiveFolder;
using unzip_test::fileMember;
using unzip_test::installerRecord;
using unzip_test::largeData;
using unzip_test::MessageLog;
using unzip_test::TestMember;
using veld_test::readFile;

namespace {

// Bundles an extraction record with the destination text it points into and a message log. The
// record borrows destination's buffer, so destination is filled first, and any test that reassigns
// destination must set lpszDestination again afterwards.
struct Extraction {
  UNZIPCMDSTRUCT record;
  std::string destination;
  MessageLog messages;
  // A null filespec leaves the member choice to record.index, which is how the by-number cases
  // below use it. destinationName is taken relative to the archive's folder.
  Extraction(const ArchiveFolder& folder, const char* filespec, const std::string& destinationName = "out") {
    destination = folder.path(destinationName);
    // installerRecord returns a whole fresh record, so it is built before the filespec and
    // destination are set on it; setting them first would lose them.
    record = installerRecord(UNZIP_EXTRACT, folder.archive());
    record.lpszFilespec = filespec;
    record.lpszDestination = destination.c_str();
  }
  // Returns the engine's code; returnCount and the other outputs are read from record after the
  // call.
  int32_t run() { return unzipExecute(&record); }
};

// The member's DOS date and time are local time. They are turned into a local FileTime, then into
// UTC, so they can be compared with the UTC write time that fileInfo reports.
platform::FileTime memberTimeUtc(const TestMember& m) {
  platform::FileTime local;
  archive::fileTimeFromDos(archive::DosDateTime{m.dosDate, m.dosTime}, &local);
  return platform::toUtcFileTime(local);
}

// Joins the two 32-bit halves into one count of 100-ns ticks. For example, high 1 and low 5 give
// 4294967301. Dividing by 10000000 gives seconds.
uint64_t ticks(platform::FileTime t) { return (static_cast<uint64_t>(t.high) << 32) | t.low; }

TEST(UnzipExtract, ByListKeepsFoldersWhenAskedAndCreatesThem) {
  std::vector<TestMember> members = {
      unzip_test::directoryMember("Data/"),
      fileMember("Data/App/bin/a.dll", largeData(300000)),
      fileMember("Data/empty.txt", ""),
      fileMember("stored.bin", largeData(200000), 0),
      unzip_test::directoryMember("Data/Empty folder/"),
  };
  ArchiveFolder folder(members);
  // None of out, deep or er exists yet, so the engine must create every level of the destination.
  Extraction x(folder, "*.*", "out\\deep\\er");
  // Keeps the members' folder parts; the next test shows that installerRecord's record flattens
  // them.
  x.record.noDirectoryNamesFlag = 0;
  ASSERT_EQ(0, x.run());
  // The two directory members count along with the three files.
  EXPECT_EQ(5, x.record.returnCount);
  // "Data\Empty folder\" comes only from its directory member, and "out\deep\" comes from creating
  // the destination's parents.
  const std::vector<std::string> expected = {"out\\deep\\",
                                             "out\\deep\\er\\",
                                             "out\\deep\\er\\Data\\",
                                             "out\\deep\\er\\Data\\App\\",
                                             "out\\deep\\er\\Data\\App\\bin\\",
                                             "out\\deep\\er\\Data\\App\\bin\\a.dll",
                                             "out\\deep\\er\\Data\\Empty folder\\",
                                             "out\\deep\\er\\Data\\empty.txt",
                                             "out\\deep\\er\\stored.bin"};
  EXPECT_EQ(expected, folder.tree("out"));
  EXPECT_TRUE(members[1].data == readFile(folder.path("out\\deep\\er\\Data\\App\\bin\\a.dll")));
  // An empty member must still give an empty file, not a missing one.
  EXPECT_EQ("", readFile(folder.path("out\\deep\\er\\Data\\empty.txt")));
  // The third fileMember argument 0 makes this member stored, so both the inflating path and the
  // stored path are checked.
  EXPECT_TRUE(members[3].data == readFile(folder.path("out\\deep\\er\\stored.bin")));
}

TEST(UnzipExtract, WithoutFolderNamesEveryMemberLandsInTheDestination) {
  std::vector<TestMember> members = {fileMember("Data/App/bin/a.dll", "dll"), fileMember("filelist.txt", "list"),
                                     fileMember("x/unicows.dll", "unicows"), unzip_test::directoryMember("Data/")};
  ArchiveFolder folder(members);
  {
    // By number, as the installer extracts one chosen member.
    Extraction x(folder, nullptr);
    // Index 0 is "Data/App/bin/a.dll", which lands as out\a.dll with its folders dropped.
    x.record.index = 0;
    x.record.wUnzipSubOptions = UNZIP_REPLACE_READONLY;
    ASSERT_EQ(0, x.run());
    // The "Data/" directory member makes no folder when names are flattened.
    EXPECT_EQ(std::vector<std::string>{"out\\a.dll"}, folder.tree("out"));
    EXPECT_EQ("dll", readFile(folder.path("out\\a.dll")));
  }
  {
    // By list, as the installer takes filelist.txt and unicows.dll.
    Extraction x(folder, "filelist.txt unicows.dll", "work");
    ASSERT_EQ(0, x.run());
    EXPECT_EQ(2, x.record.returnCount);
    EXPECT_EQ((std::vector<std::string>{"work\\filelist.txt", "work\\unicows.dll"}), folder.tree("work"));
  }
}

// An archive of a whole folder made by tar-like tools names every member "./...".
TEST(UnzipExtract, DotPartsOfNamesAreDropped) {
  // Both "./" and "./sub/" are directory members, so there are four members in all.
  std::vector<TestMember> members = {unzip_test::directoryMember("./"), unzip_test::directoryMember("./sub/"),
                                     fileMember("./sub/a.txt", "a"), fileMember("./b.txt", "b")};
  ArchiveFolder folder(members);
  Extraction x(folder, "*.*");
  x.record.noDirectoryNamesFlag = 0;
  ASSERT_EQ(0, x.run());
  // All four count, even though "./" adds nothing beyond out itself.
  EXPECT_EQ(4, x.record.returnCount);
  EXPECT_EQ((std::vector<std::string>{"out\\b.txt", "out\\sub\\", "out\\sub\\a.txt"}), folder.tree("out"));
  EXPECT_EQ("a", readFile(folder.path("out\\sub\\a.txt")));
}

TEST(UnzipExtract, NamesComeOutInAnsi) {
  // Byte 0x82 in the archive's name must come out as 0xE9 on disk, the same OEM-to-ANSI conversion
  // that functions_test checks for info names.
  ArchiveFolder folder({fileMember("caf\x82.txt", "coffee")});
  Extraction x(folder, "*.*");
  ASSERT_EQ(0, x.run());
  EXPECT_EQ("coffee", readFile(folder.path("out\\caf\xe9.txt")));
}

TEST(UnzipExtract, SetsTheMemberTimesAndMaskedAttributes) {
  std::vector<TestMember> members = {fileMember("plain.txt", "p"), fileMember("locked.txt", "l")};
  // The time is hour<<11 | minute<<5 | seconds/2. Here 16384 + 960 + 29 = 17373, and 29 two-second
  // steps make 58 seconds.
  members[0].dosTime = (8 << 11) | (30 << 5) | 29;  // 08:30:58, the last two-second step of a minute
  members[0].externalAttributes = 0;                // no archive bit either
  // 0xFF & ~0x18 = 0xE7. The engine keeps only 0xE7 & 0x27 = 0x27: read-only, hidden, system and
  // archive.
  members[1].externalAttributes = 0xFF & ~0x18;     // all but directory and volume: 0x27 is kept
  ArchiveFolder folder(members);
  Extraction x(folder, "*.*");
  ASSERT_EQ(0, x.run());
  for (size_t i = 0; i < members.size(); ++i) {
    const std::string path = folder.path("out\\" + members[i].name);
    platform::FileTime written{0, 0};
    uint32_t attributes = 0;
    ASSERT_EQ(0, platform::fileInfo(path.c_str(), nullptr, &written, &attributes));
    // The file's write time must be the member's local DOS time turned into UTC.
    EXPECT_EQ(ticks(memberTimeUtc(members[i])), ticks(written)) << members[i].name;
    // The local time, divided from 100-ns ticks into whole seconds, must be even, because DOS
    // times step by two seconds.
    EXPECT_EQ(0u, ticks(platform::toLocalFileTime(written)) / 10000000 % 2) << "even seconds";
#ifdef _WIN32
    // Wine reports the archive attribute of a file whose attributes were cleared.
    const uint32_t cleared = veld_test::runningUnderWine() ? FILE_ATTRIBUTE_ARCHIVE : FILE_ATTRIBUTE_NORMAL;
    // With its attributes all cleared, plain.txt reads as FILE_ATTRIBUTE_NORMAL, or under Wine as
    // archive. locked.txt keeps exactly 0x27 in its low byte.
    EXPECT_EQ(i == 0 ? cleared : 0x27u, attributes & 0xFF) << members[i].name;
    // The creation and last-access times must be set to the same instant as the write time. They
    // are read straight from Win32.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME creation, access, write;
    ASSERT_TRUE(GetFileTime(h, &creation, &access, &write));
    CloseHandle(h);
    EXPECT_EQ(ticks(written), (static_cast<uint64_t>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime);
    EXPECT_EQ(ticks(written), (static_cast<uint64_t>(access.dwHighDateTime) << 32) | access.dwLowDateTime);
#else
    // Away from Windows only the read-only bit is carried, and only locked.txt had it set.
    EXPECT_EQ(i == 0 ? 0u : 1u, attributes & platform::kAttrReadOnly) << members[i].name;
#endif
  }
}

// With the destination being the archive's own folder, the member TEST.ZIP would be written onto
// test.zip itself.
TEST(UnzipExtract, RefusesToWriteOverTheArchiveItself) {
  std::vector<TestMember> members = {fileMember("first.txt", "1"), fileMember("TEST.ZIP", "not the archive"),
                                     fileMember("last.txt", "3")};
  const std::string bytes = unzip_test::buildZip(members).bytes;
  ArchiveFolder folder(bytes);
  MessageLog messages;
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_EXTRACT, folder.archive());
  messages.attach(&record);
  record.lpszFilespec = "*.*";
  record.lpszDestination = folder.folder().c_str();
  // The engine returns 49 with a "User skipped" message for the refused member, while the run
  // itself carries on.
  EXPECT_EQ(49, unzipExecute(&record));
  EXPECT_EQ(
      "Varnok UnZIP Error: User skipped this operation (You are trying to unzip from this ZIP file on top of itself, "
      "which is not permitted. \nSkipping this item...)\n",
      messages.lastError());
  // The archive's bytes must be unchanged.
  EXPECT_TRUE(bytes == readFile(folder.archive()));
  EXPECT_EQ("3", readFile(folder.path("last.txt")));  // the other members go on
  // Only the two members actually written are counted.
  EXPECT_EQ(2, record.returnCount);
}

TEST(UnzipExtract, RelativeDestinationIsRefusedBeforeAnythingIsWritten) {
  ArchiveFolder folder({fileMember("a.txt", "a")});
  // The current directory is the archive's folder, so a relative destination that were accepted
  // would create something visible in the tree checked below.
  veld_test::CurrentDirectory here(folder.folder());
  for (const char* destination : {"temp", "temp\\sub", ".\\temp"}) {
    UNZIPCMDSTRUCT record = installerRecord(UNZIP_EXTRACT, folder.archive());
    record.lpszFilespec = "*.*";
    record.lpszDestination = destination;
    EXPECT_EQ(47, unzipExecute(&record)) << destination;
  }
  // Only test.zip is there: no "temp" folder and no a.txt were made for any of the three forms.
  EXPECT_EQ(std::vector<std::string>{"test.zip"}, folder.tree());
}

// The answer of the caller's message callback to the overwrite question.
struct OverwriteCase {
  const char* name;
  // Given as structSize, it picks the record's generation, which decides whether Yes to All is an
  // answer.
  uint32_t size;
  // Replies handed to the message callback in order, one for each question asked.
  std::vector<int32_t> answers;
  int32_t code;
  const char* first;   // content of a.txt afterwards
  const char* second;  // content of b.txt afterwards
  // How many overwrite questions (shown messages of type 8) the run must ask.
  size_t questions;
};

TEST(UnzipExtract, ExistingFilesAreReplacedSkippedOrAskedAbout) {
  // 100 is the Yes to All answer. A single skipped member gives 49, and Cancel stops the whole run
  // at once with 48.
  const OverwriteCase cases[] = {
      {"yes, no", UNZIP_GENERATION_SIZE_3, {IDYES, IDNO}, 49, "new a", "old b", 2},
      {"no, yes", UNZIP_GENERATION_SIZE_3, {IDNO, IDYES}, 49, "old a", "new b", 2},
      {"cancel", UNZIP_GENERATION_SIZE_3, {IDCANCEL}, 48, "old a", "old b", 1},
      {"yes to all", UNZIP_GENERATION_SIZE_3, {100}, 0, "new a", "new b", 1},
      {"yes, yes", UNZIP_GENERATION_SIZE_2, {IDYES, IDYES}, 0, "new a", "new b", 2},
#ifndef _WIN32
      // Yes to All is not an answer of generation 2: the engine asks itself, and
      // on Linux, with no one to answer, nothing is replaced.
      {"yes to all, generation 2", UNZIP_GENERATION_SIZE_2, {100, 100}, 49, "old a", "old b", 2},
#endif
  };
  for (const OverwriteCase& c : cases) {
    // A fresh folder for each case keeps one case's replaced files from affecting the next.
    ArchiveFolder folder({fileMember("a.txt", "new a"), fileMember("b.txt", "new b")});
    veld_test::writeFile(folder.path("a.txt"), "old a");
    veld_test::writeFile(folder.path("b.txt"), "old b");
    // Making b.txt read-only changes the wording of its question, which is checked below.
    platform::fileSetAttributes(folder.path("b.txt").c_str(), platform::kAttrReadOnly);
    Extraction x(folder, "*.*", "");
    // The destination is the archive's own folder, so both members collide with the old files.
    x.destination = folder.folder();
    x.record.lpszDestination = x.destination.c_str();
    x.record.structSize = c.size;
    // With overwriting off, the engine asks through the callback instead of replacing.
    x.record.overWriteFlag = 0;
    x.messages.attach(&x.record);
    x.messages.answers = c.answers;
    EXPECT_EQ(c.code, x.run()) << c.name;
    EXPECT_EQ(c.first, readFile(folder.path("a.txt"))) << c.name;
    EXPECT_EQ(c.second, readFile(folder.path("b.txt"))) << c.name;
    size_t questions = 0;
    for (const unzip_test::Shown& shown : x.messages.shown) {
      if (shown.type != 8) continue;
      EXPECT_EQ("Varnok UnZIP Warning!", shown.caption);
      // The first question is about a.txt; any later one is about the read-only b.txt.
      EXPECT_EQ(questions == 0 ? folder.path("a.txt") + " exists, do you want to overwrite it?"
                               : folder.path("b.txt") + " exists and is Read Only, do you want to overwrite it?",
                shown.text)
          << c.name;
      ++questions;
    }
    EXPECT_EQ(c.questions, questions) << c.name;
    // Clears the read-only bit on b.txt at the end of each case.
    platform::fileSetAttributes(folder.path("b.txt").c_str(), platform::kAttrNormal);
  }
}

// With no callback attached, nobody answers the overwrite question: a.txt is kept and the run
// gives 49, but the new b.txt is still written.
TEST(UnzipExtract, QuietSkipsExistingFilesUnlessOverwriting) {
  ArchiveFolder folder({fileMember("a.txt", "new"), fileMember("b.txt", "new b")});
  veld_test::writeFile(folder.path("a.txt"), "old");
  Extraction x(folder, "*.*", "");
  x.destination = folder.folder();
  x.record.lpszDestination = x.destination.c_str();
  x.record.overWriteFlag = 0;
  EXPECT_EQ(49, x.run());
  EXPECT_EQ("old", readFile(folder.path("a.txt")));
  EXPECT_EQ("new b", readFile(folder.path("b.txt")));
  // The same record is run again. With overwriting on, both files are replaced without any
  // question, including b.txt from the first run.
  x.record.overWriteFlag = 1;
  EXPECT_EQ(0, x.run());
  EXPECT_EQ("new", readFile(folder.path("a.txt")));
}

TEST(UnzipExtract, ReadOnlyFileInTheWayNeedsSubOptionBitZero) {
  for (int subOptions : {0, static_cast<int>(UNZIP_REPLACE_READONLY)}) {
    // Attributes 0x20 carry no read-only bit, so a replaced file is not made read-only by the
    // member itself.
    TestMember member = fileMember("Data/a.dll", "new");
    member.externalAttributes = 0x20;
    ArchiveFolder folder({member});
    veld_test::writeFile(folder.path("a.dll"), "old");
    ASSERT_EQ(0, platform::fileSetAttributes(folder.path("a.dll").c_str(), platform::kAttrReadOnly));
    // "a.dll" matches "Data/a.dll" by its last part. With the folder dropped, it lands on the
    // existing read-only file.
    Extraction x(folder, "a.dll", "");
    x.destination = folder.folder();
    x.record.lpszDestination = x.destination.c_str();
    x.record.wUnzipSubOptions = static_cast<uint16_t>(subOptions);
    uint32_t attributes = 0;
    if (subOptions == 0) {
      // Without UNZIP_REPLACE_READONLY the engine returns 28 and leaves the old file alone.
      EXPECT_EQ(28, x.run());
      EXPECT_EQ("old", readFile(folder.path("a.dll")));
    } else {
      EXPECT_EQ(0, x.run());
      EXPECT_EQ("new", readFile(folder.path("a.dll")));
      ASSERT_EQ(0, platform::fileAttributes(folder.path("a.dll").c_str(), &attributes));
      // Once replaced, the file no longer has the read-only bit of the file it replaced.
      EXPECT_EQ(0u, attributes & platform::kAttrReadOnly);
    }
    platform::fileSetAttributes(folder.path("a.dll").c_str(), platform::kAttrNormal);
  }
}

// Sets the file's write time to the member's UTC time moved by shiftSeconds. The function returns
// void because it uses ASSERT.
void setWriteTime(const std::string& path, const TestMember& like, int64_t shiftSeconds) {
  platform::File* file = nullptr;
  ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenReadWrite, platform::kShareAll, &file));
  // A negative shift turns into a huge unsigned value, and the addition wraps modulo 2^64. So -2
  // subtracts 20000000 ticks.
  const uint64_t t = ticks(memberTimeUtc(like)) + static_cast<uint64_t>(shiftSeconds * 10000000);
  // The low half comes first in FileTime, matching how ticks reads it back.
  const platform::FileTime time{static_cast<uint32_t>(t), static_cast<uint32_t>(t >> 32)};
  platform::fileSetTimes(file, nullptr, nullptr, &time);
  platform::fileClose(file);
}

TEST(UnzipExtract, FreshenAndUpdateCompareDosTimes) {
  const struct {
    const char* mode;
    bool freshen;
    // readFile's text for a file that is not there begins "<error -1>"; the check keeps only its
    // first 10 characters.
    const char* missing;  // what the missing target holds afterwards
    const char* older;
    const char* newer;
    const char* sameTwoSeconds;
  } cases[] = {
      {"freshen", true, "<error -1>", "new", "old", "old"},
      {"update", false, "new", "new", "old", "old"},
  };
  for (const auto& c : cases) {
    std::vector<TestMember> members = {fileMember("missing.txt", "new"), fileMember("older.txt", "new"),
                                       fileMember("newer.txt", "new"), fileMember("same.txt", "new")};
    ArchiveFolder folder(members);
    for (const char* name : {"older.txt", "newer.txt", "same.txt"}) veld_test::writeFile(folder.path(name), "old");
    setWriteTime(folder.path("older.txt"), members[1], -2);
    setWriteTime(folder.path("newer.txt"), members[2], 2);
    // Being 1 second past the member's time, the file falls in the same two-second DOS step, so it
    // does not count as older.
    setWriteTime(folder.path("same.txt"), members[3], 1);  // within the member's two seconds
    Extraction x(folder, "*.*", "");
    x.destination = folder.folder();
    x.record.lpszDestination = x.destination.c_str();
    (c.freshen ? x.record.freshenFlag : x.record.updateFlag) = 1;
    EXPECT_EQ(0, x.run()) << c.mode;
    // Freshen replaces only existing files that are older. Update also creates the missing one.
    EXPECT_EQ(c.missing, readFile(folder.path("missing.txt")).substr(0, 10)) << c.mode;
    EXPECT_EQ(c.older, readFile(folder.path("older.txt"))) << c.mode;
    EXPECT_EQ(c.newer, readFile(folder.path("newer.txt"))) << c.mode;
    EXPECT_EQ(c.sameTwoSeconds, readFile(folder.path("same.txt"))) << c.mode;
  }
}

TEST(UnzipExtract, DamagedDataFailsWithBadCrcAndLeavesNoFile) {
  const std::string data = largeData(50000);
  const struct {
    const char* name;
    uint16_t method;
    size_t flipAt;  // into the member data
  } cases[] = {{"deflated", 8, 100}, {"deflated, late", 8, 5000}, {"stored", 0, 49999}};
  for (const auto& c : cases) {
    std::vector<TestMember> members = {fileMember("good.txt", "good"), fileMember("bad.bin", data, c.method)};
    unzip_test::BuiltZip zip = unzip_test::buildZip(members);
    // Flips bit 0x10 of one byte inside bad.bin's data only; good.txt stays intact.
    zip.bytes[zip.dataOffsets[1] + c.flipAt] ^= 0x10;
    ArchiveFolder folder(zip.bytes);
    for (bool byIndex : {false, true}) {
      // Each way gets its own destination, so a file left by one way can't pass the other's check.
      Extraction x(folder, byIndex ? nullptr : "*.*", byIndex ? "one" : "all");
      // Index 1 is bad.bin. It is only used when the filespec is null.
      x.record.index = 1;
      x.messages.attach(&x.record);
      EXPECT_EQ(39, x.run()) << c.name;
      EXPECT_EQ("Varnok UnZIP Error: Bad CRC (bad.bin)\n", x.messages.lastError()) << c.name;
      // The damaged member is removed. Extracting by list still leaves good.txt, while extracting
      // by index leaves nothing.
      EXPECT_EQ((byIndex ? std::vector<std::string>{} : std::vector<std::string>{"all\\good.txt"}),
                folder.tree(byIndex ? "one" : "all"))
          << c.name;
    }
    // Testing finds the same fault and writes nothing.
    Extraction test(folder, "*.*", "tested");
    // Testing decodes and checks the CRC, returning the same 39, but writes no file.
    test.record.testFlag = 1;
    EXPECT_EQ(39, test.run()) << c.name;
    EXPECT_TRUE(folder.tree("tested").empty());
  }
}

TEST(UnzipExtract, KeepPartialOptionLeavesTheDamagedFile) {
  unzip_test::BuiltZip zip = unzip_test::buildZip({fileMember("bad.txt", "some text", 0)});
  // Flipping the low bit of the first stored byte turns 's' (0x73) into 'r' (0x72), hence "rome
  // text".
  zip.bytes[zip.dataOffsets[0]] ^= 1;
  ArchiveFolder folder(zip.bytes);
  Extraction x(folder, "*.*");
  // With this option the damaged output is kept even though the run still returns 39.
  x.record.wUnzipSubOptions = UNZIP_KEEP_PARTIAL;
  EXPECT_EQ(39, x.run());
  EXPECT_EQ("rome text", readFile(folder.path("out\\bad.txt")));
}

TEST(UnzipExtract, FullDiskGivesCode50AndNoFile) {
  ArchiveFolder folder({fileMember("big.bin", largeData(400000))});
  for (int writes : {0, 1, 2}) {
    Extraction x(folder, "*.*", "out" + std::to_string(writes));
    x.messages.attach(&x.record);
    // Writes fail from the writes-th call on, so the three runs fail at the first, second and
    // third write.
    platform::faultFailWrites(writes, platform::kErrDiskFull);
    const int32_t code = x.run();
    // Resets the faults right after the run, so the test's own reads and tree listing below are
    // not failed.
    platform::faultReset();
    EXPECT_EQ(50, code) << writes;
    EXPECT_EQ("Varnok UnZIP Error: Disk full (" + x.destination + "\\big.bin)\n", x.messages.lastError());
    // The part written before the failure must be deleted.
    EXPECT_TRUE(folder.tree("out" + std::to_string(writes)).empty()) << writes;
  }
}

TEST(UnzipExtract, RefusesMembersItCannotDecode) {
  const struct {
    const char* name;
    TestMember member;
    int32_t code;
  } cases[] = {
      {"bzip2",
       [] {
         // Method 12 (bzip2) and method 9 (deflate64) are refused with 42.
         TestMember m = fileMember("a.bz", "x", 12);
         return m;
       }(),
       42},
      {"deflate64",
       [] {
         TestMember m = fileMember("a.d64", "x", 9);
         return m;
       }(),
       42},
      {"encrypted",
       [] {
         TestMember m = fileMember("a.enc", "x");
         // Setting flag bit 0 marks the member encrypted, which gets 44.
         m.flags = 1;
         return m;
       }(),
       44},
      {"volume label",
       [] {
         TestMember m = fileMember("LABEL", "", 0);
         // Attribute 0x08 marks a volume label, which gets 46.
         m.externalAttributes = 0x08;
         return m;
       }(),
       46},
  };
  for (const auto& c : cases) {
    ArchiveFolder folder({c.member});
    Extraction x(folder, "*.*");
    EXPECT_EQ(c.code, x.run()) << c.name;
    EXPECT_TRUE(folder.tree("out").empty()) << c.name;
  }
}

// Keeps every (text, percent) report in order, and can ask for a cancel at a chosen report.
struct StatusLog {
  std::vector<std::pair<std::string, uint32_t>> major, minor;
  int cancelMajorAt = 0;  // cancel at this major report (1-based), 0 never
  int cancelMinorAt = 0;
};

int32_t ARCHIVE_CALLBACK majorStatus(const char* text, uint32_t percent, void* data) {
  StatusLog* log = static_cast<StatusLog*>(data);
  log->major.emplace_back(text, percent);
  // Returns 1 only on the cancelMajorAt-th report. Since the vector already holds at least one
  // entry, 0 never matches.
  return static_cast<int>(log->major.size()) == log->cancelMajorAt;
}

int32_t ARCHIVE_CALLBACK minorStatus(const char* text, uint32_t percent, void* data) {
  StatusLog* log = static_cast<StatusLog*>(data);
  log->minor.emplace_back(text, percent);
  return static_cast<int>(log->minor.size()) == log->cancelMinorAt;
}

TEST(UnzipExtract, ReportsProgressThroughTheStatusCallbacks) {
  std::vector<TestMember> members = {fileMember("1.txt", "1"), fileMember("2.txt", "2"), fileMember("3.txt", "3"),
                                     fileMember("big.bin", largeData(300000))};
  ArchiveFolder folder(members);
  StatusLog log;
  Extraction x(folder, "*.*");
  x.record.lpMajorStatus = majorStatus;
  x.record.lpMajorUserData = &log;
  x.record.lpMinorStatus = minorStatus;
  x.record.lpMinorUserData = &log;
  ASSERT_EQ(0, x.run());
  const std::vector<std::pair<std::string, uint32_t>> major = {
      {"Item 1 of 4", 25}, {"Item 2 of 4", 50}, {"Item 3 of 4", 75}, {"Item 4 of 4", 100}};
  EXPECT_EQ(major, log.major);
  // Each of the four members reports 0 and 100, and big.bin reports at least two steps in between.
  ASSERT_GE(log.minor.size(), 8u + 2u);
  // Each small file gives exactly two minor reports, so big.bin's first report is at index 6.
  EXPECT_EQ(std::make_pair(std::string("Extracting: 1.txt"), 0u), log.minor[0]);
  EXPECT_EQ(std::make_pair(std::string("Extracting: 1.txt"), 100u), log.minor[1]);
  EXPECT_EQ(std::make_pair(std::string("Extracting: big.bin"), 0u), log.minor[6]);
  EXPECT_EQ(std::make_pair(std::string("Extracting: big.bin"), 100u), log.minor.back());
  // big.bin's progress never goes backwards.
  for (size_t i = 7; i < log.minor.size(); ++i) EXPECT_GE(log.minor[i].second, log.minor[i - 1].second);
}

TEST(UnzipExtract, CancelFromCallbacksFromGenerationTwoOn) {
  const std::string bytes = unzip_test::buildZip({fileMember("1.txt", "1"), fileMember("2.txt", "2"),
                                                  fileMember("big.bin", largeData(300000))})
                                .bytes;
  const struct {
    const char* name;
    uint32_t size;
    int cancelMajorAt, cancelMinorAt;
    int32_t code;
    std::vector<std::string> left;
  } cases[] = {
      {"major, generation 3", UNZIP_GENERATION_SIZE_3, 2, 0, 48, {"out\\1.txt"}},
      {"major, generation 1", UNZIP_GENERATION_SIZE_1, 2, 0, 0, {"out\\1.txt", "out\\2.txt", "out\\big.bin"}},
      {"minor, mid-file", UNZIP_GENERATION_SIZE_2, 0, 6, 40, {"out\\1.txt", "out\\2.txt"}},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh folder, so the trees don't mix.
    ArchiveFolder folder(bytes);
    StatusLog log;
    log.cancelMajorAt = c.cancelMajorAt;
    log.cancelMinorAt = c.cancelMinorAt;
    Extraction x(folder, "*.*");
    x.record.structSize = c.size;
    x.record.lpMajorStatus = majorStatus;
    x.record.lpMajorUserData = &log;
    x.record.lpMinorStatus = minorStatus;
    x.record.lpMinorUserData = &log;
    EXPECT_EQ(c.code, x.run()) << c.name;
    EXPECT_EQ(c.left, folder.tree("out")) << c.name;
  }
}

}  // namespace
