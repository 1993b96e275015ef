// What an operation writes: entry names, directory entries, the choice of method,
// the field values, and the data itself.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "archive/zip/internal_name.h"
#include "zip_fixture.h"

using ziptest::Archive;
using ziptest::ZipCall;
using zipengine::ZipEntry;

namespace {

// Fixture for tests that write a fresh archive: every test gets its own temporary folder, and
// out.zip lies in that folder beside the files it takes in.
class ZipWriter : public ::testing::Test {
 protected:
  // A failed write is reported with EXPECT rather than ASSERT, so the caller still gets the path
  // and goes on.
  std::string make(const std::string& name, const std::string& bytes) {
    std::string path = dir.path(name);
    EXPECT_TRUE(veld_test::writeFile(path, bytes)) << name;
    return path;
  }
  // Tests compare against names computed here from the real temporary path, so no expectation
  // depends on where the folder was created.
  std::string name(const std::string& relative) { return ziptest::internalNameOf(dir.path(relative)); }
  // A file taken from the temporary folder brings that folder's own directory entry, with a
  // trailing slash, ahead of the file's entry.
  std::string folder() { return ziptest::internalNameOf(dir.path()) + "/"; }
  // Makes the file of each case (its file and bytes), adds them all in one call and
  // reads the archive back; the call's result.
  template <typename Case, size_t N>
  int zipAll(const Case (&cases)[N], Archive* out) {
    std::vector<std::string> paths;
    for (const Case& c : cases) paths.push_back(make(c.file, c.bytes));
    ZipCall call(archive, paths);
    // The result is kept and the archive read back whatever it is, so a caller can check both the
    // code and what was written.
    const int result = call.run();
    *out = ziptest::readArchive(archive);
    return result;
  }

  // dir must stay declared before archive: members are built in declaration order, and archive's
  // initializer calls dir.path.
  veld_test::TempDirectory dir;
  std::string archive = dir.path("out.zip");
};

}  // namespace

// Table of path-to-name rules: the drive, a UNC server and share, and any leading "..\" or ".\"
// parts are dropped. storePaths false keeps only the last part, dosify upper-cases the whole name,
// and base is removed even when its case differs ("c:\\data\\" against "C:\\Data\\"). A directory
// ends in "/", and a root or the base itself gives an empty name.
TEST(ZipNames, InternalNamesFromPaths) {
  struct Case {
    const char* path;
    bool directory;
    bool storePaths, dosify;
    const char* base;
    const char* expected;
  } cases[] = {
      {"C:\\Data\\App\\bin\\a.dll", false, true, false, "", "Data/App/bin/a.dll"},
      {"\\\\server\\share\\dir\\b.txt", false, true, false, "", "dir/b.txt"},
      {"\\\\server\\\\share\\c.txt", false, true, false, "", "c.txt"},
      {"C:\\Src", true, true, false, "", "Src/"},
      {"C:\\", true, true, false, "", ""},
      {"C:a.txt", false, true, false, "", "a.txt"},
      {"sub\\Mixed Case.TXT", false, true, false, "", "sub/Mixed Case.TXT"},
      {"..\\..\\up\\x.txt", false, true, false, "", "up/x.txt"},
      {".\\here.txt", false, true, false, "", "here.txt"},
      {"C:\\Data\\App\\bin\\a.dll", false, false, false, "", "a.dll"},
      {"C:\\Data\\caf\xe9.txt", false, true, true, "", "DATA/CAF\xc9.TXT"},
      {"C:\\Data\\App\\bin\\a.dll", false, true, false, "c:\\data\\", "App/bin/a.dll"},
      {"C:\\Data\\", true, true, false, "C:\\Data\\", ""},
  };
  for (const Case& c : cases) {
    // Each case builds fresh options, so no setting carries over from one case to the next.
    zipengine::NameOptions options;
    options.storePaths = c.storePaths;
    options.dosify = c.dosify;
    options.base = c.base;
    EXPECT_EQ(c.expected, zipengine::internalName(c.path, c.directory, options)) << c.path;
  }
}

TEST_F(ZipWriter, AFileGivesItsDirectoryEntryThenItself) {
  std::string text = ziptest::textBytes(20000);
  std::string file = make("readme.txt", text);
  ZipCall call(archive, {file});
  ASSERT_EQ(0, call.run());
  Archive a = ziptest::readArchive(archive);
  ASSERT_EQ(0, a.result);
  ASSERT_EQ((std::vector<std::string>{folder(), name("readme.txt")}), a.names());

  // The directory entry carries no data: it is stored with version 10, and its CRC and both sizes
  // add up to zero.
  const ZipEntry& d = a.directory.entries[0];
  EXPECT_EQ(0, d.method);
  EXPECT_EQ(10, d.versionNeeded);
  EXPECT_EQ(0x10u, d.externalAttributes);
  EXPECT_EQ(0u, d.crc + d.compressedSize + d.uncompressedSize);

  const ZipEntry& f = a.directory.entries[1];
  // 20000 bytes of text are deflated, which needs version 20.
  EXPECT_EQ(8, f.method);
  EXPECT_EQ(20, f.versionNeeded);
  EXPECT_EQ(20, f.versionMadeBy);
  EXPECT_EQ(0, f.flags);
  EXPECT_EQ(1, f.internalAttributes);  // judged text
  EXPECT_EQ(0x20u, f.externalAttributes & 0x37);
  EXPECT_EQ(text, ziptest::entryData(a, f));
  EXPECT_EQ(0u, a.directory.preambleSize);
  // The end record with no comment is 22 bytes long in the ZIP format, so it must be the last
  // thing in the file: no archive comment and no trailing bytes.
  EXPECT_EQ(a.bytes.size(), a.bytes.rfind("PK\x05\x06") + 22);
}

TEST_F(ZipWriter, FieldValuesByKindOfFile) {
  struct Case {
    const char* file;
    std::string bytes;
    // Each row gives the method, version needed and internal attribute expected for one kind of
    // content. The rows show small data that does not shrink being stored, large random data
    // staying deflated, and text marked with internal attribute 1.
    uint16_t method, version, internal;
  } cases[] = {
      {"empty.txt", "", 0, 10, 0},
      {"tiny.txt", "abc", 0, 10, 1},                                   // deflate would not shrink it
      {"small_random.bin", ziptest::randomBytes(5000, 1), 0, 10, 0},   // one piece, incompressible
      {"text_9k.txt", ziptest::textBytes(9000), 8, 20, 1},
      {"text_300k.txt", ziptest::textBytes(300 * 1024 + 7), 8, 20, 1},  // several pieces
      {"random_300k.bin", ziptest::randomBytes(300 * 1024, 2), 8, 20, 0},  // large: stays deflated
      {"exact_piece.bin", ziptest::randomBytes(256 * 1024, 3), 8, 20, 0},
  };
  Archive a;
  ASSERT_EQ(0, zipAll(cases, &a));
  ASSERT_EQ(0, a.result);
  for (const Case& c : cases) {
    const ZipEntry* e = a.find(name(c.file));
    ASSERT_TRUE(e) << c.file;
    EXPECT_EQ(c.method, e->method) << c.file;
    EXPECT_EQ(c.version, e->versionNeeded) << c.file;
    EXPECT_EQ(c.internal, e->internalAttributes) << c.file;
    EXPECT_EQ(0, e->flags) << c.file;
    EXPECT_EQ(c.bytes.size(), e->uncompressedSize) << c.file;
    EXPECT_EQ(c.bytes, ziptest::entryData(a, *e)) << c.file;
    // The CRC-32 of no bytes is zero, so only the empty case can check the CRC directly.
    if (c.bytes.empty()) {
      EXPECT_EQ(0u, e->crc);
    }
  }
}

TEST_F(ZipWriter, LocalHeadersMatchTheCentralDirectory) {
  // Large files get a provisional local header that is rewritten after the data.
  std::string big = make("big.txt", ziptest::textBytes(700 * 1024));
  // Adding a 700 KiB file and a 700-byte file tests both the rewritten header and the plain one.
  std::string small = make("small.txt", ziptest::textBytes(700));
  ZipCall call(archive, {big, small});
  ASSERT_EQ(0, call.run());
  Archive a = ziptest::readArchive(archive);
  ASSERT_EQ(0, a.result);
  // Bytes go through uint8_t first, so a char above 0x7F is not sign-extended before the shift.
  // Both readers are little-endian, as ZIP fields are.
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(static_cast<uint8_t>(a.bytes[at]) | static_cast<uint8_t>(a.bytes[at + 1]) << 8); };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16); };
  // The offsets follow the ZIP local header: flags at +6, method at +8, time and date at +10 and
  // +12, CRC at +14, sizes at +18 and +22, extra length at +28. The directory entry is checked
  // too.
  for (const ZipEntry& e : a.directory.entries) {
    size_t h = static_cast<size_t>(e.localOffset);
    EXPECT_EQ(e.versionNeeded, u16(h + 4)) << e.name;
    EXPECT_EQ(0, u16(h + 6)) << e.name;  // no data descriptor flag left
    EXPECT_EQ(e.method, u16(h + 8)) << e.name;
    EXPECT_EQ(e.time.time, u16(h + 10)) << e.name;
    EXPECT_EQ(e.time.date, u16(h + 12)) << e.name;
    EXPECT_EQ(e.crc, u32(h + 14)) << e.name;
    EXPECT_EQ(e.compressedSize, u32(h + 18)) << e.name;
    EXPECT_EQ(e.uncompressedSize, u32(h + 22)) << e.name;
    EXPECT_EQ(0, u16(h + 28)) << e.name;  // no extra field
  }
}

TEST_F(ZipWriter, StoreSuffixesApplyBelowFactor9Only) {
  std::string packed = make("inner.zip", ziptest::textBytes(50000));
  struct Case {
    int factor;
    uint16_t method;
  } cases[] = {{6, 0}, {9, 8}, {1, 0}, {0, 0}};
  for (const Case& c : cases) {
    ZipCall call(archive, {packed});
    call.record.compFactor = c.factor;
    ASSERT_EQ(0, call.run()) << c.factor;
    Archive a = ziptest::readArchive(archive);
    const ZipEntry* e = a.find(name("inner.zip"));
    ASSERT_TRUE(e);
    EXPECT_EQ(c.method, e->method) << c.factor;
    // The archive is deleted after each case, so the next case creates a new one instead of
    // updating it.
    ASSERT_EQ(0, platform::fileDelete(archive.c_str()));
  }
  // The caller's own list replaces the default one.
  std::string text = make("notes.txt", ziptest::textBytes(50000));
  ZipCall own(archive, {packed, text});
  own.record.compFactor = 6;
  own.record.dontCompressTheseSuffixesFlag = 1;
  // With this list .zip is no longer stored, and ".TXT" matches notes.txt, so suffixes are matched
  // without regard to case.
  own.record.lpszStoreSuffixes = ".TXT:.doc";
  ASSERT_EQ(0, own.run());
  Archive a = ziptest::readArchive(archive);
  EXPECT_EQ(8, a.find(name("inner.zip"))->method);
  EXPECT_EQ(0, a.find(name("notes.txt"))->method);
}

TEST_F(ZipWriter, NewNamesAreSortedAndTheSameFileGivenTwiceIsOneEntry) {
  std::string b = make("b.txt", "b"), a = make("a.txt", "a"), upper = make("C.txt", "c");
  // The input gives a.txt twice, and also as A.TXT, which is never created. Both yield only the
  // one entry and the call still returns 0.
  ZipCall call(archive, {b, a, upper, a, dir.path("A.TXT")});
  ASSERT_EQ(0, call.run());
  Archive z = ziptest::readArchive(archive);
  // "C.txt" sorts before "a.txt", so new names are ordered by byte value, not by case-folded
  // value.
  EXPECT_EQ((std::vector<std::string>{folder(), name("C.txt"), name("a.txt"), name("b.txt")}), z.names());
}

TEST_F(ZipWriter, HiddenFilesAreSkippedSilentlyUnlessIncluded) {
  std::string hidden = make(".hidden", "secret");
  // Without includeSysHiddenFlag the hidden file is left out with nothing shown, and only the
  // folder entry is written.
  platform::fileSetAttributes(hidden.c_str(), platform::kAttrHidden);
  ZipCall call(archive, {hidden});
  ASSERT_EQ(0, call.run());
  EXPECT_TRUE(call.shown.empty());
  EXPECT_EQ(std::vector<std::string>{folder()}, ziptest::readArchive(archive).names());

  // The second call updates the existing archive: it adds the file and keeps the hidden attribute
  // bit in the entry's external attributes.
  ZipCall with(archive, {hidden}, ZIP_UPDATE);
  with.record.includeSysHiddenFlag = 1;
  ASSERT_EQ(0, with.run());
  Archive a = ziptest::readArchive(archive);
  ASSERT_EQ((std::vector<std::string>{folder(), name(".hidden")}), a.names());
  EXPECT_NE(0u, a.directory.entries[1].externalAttributes & platform::kAttrHidden);
}

TEST_F(ZipWriter, NamesOutsideAsciiAreWrittenInTheOemCodePage) {
  // e-acute is 0xE9 in 1252 and 0x82 in 850.
  std::string file = make("caf\xe9.txt", "coffee");
  ZipCall call(archive, {file});
  ASSERT_EQ(0, call.run());
  Archive a = ziptest::readArchive(archive);
  ASSERT_EQ(2u, a.directory.entries.size());
  const ZipEntry& e = a.directory.entries[1];
  EXPECT_EQ(name("caf\xe9.txt"), e.name);
  // storedName holds the bytes in the archive, while name is converted back, so name still matches
  // the name on disk.
  EXPECT_EQ(std::string::npos, e.storedName.find('\xe9'));
  EXPECT_NE(std::string::npos, e.storedName.find("caf\x82.txt"));
  EXPECT_EQ(20, e.versionMadeBy);

  ASSERT_EQ(0, platform::fileDelete(archive.c_str()));
  ZipCall ansi(archive, {file});
  // With ZSO_ANSI_NAMES the name keeps its ANSI byte, and the version-made-by field changes with
  // it.
  ansi.record.wZipSubOptions = ZSO_ANSI_NAMES;
  ASSERT_EQ(0, ansi.run());
  Archive b = ziptest::readArchive(archive);
  const ZipEntry& f = b.directory.entries[1];
  EXPECT_NE(std::string::npos, f.storedName.find("caf\xe9.txt"));
  EXPECT_EQ(0x0B14, f.versionMadeBy);
}

// A name the OEM page cannot give back (no character there, or only a best fit) is
// written in UTF-8 with flag bit 11 in both headers; other names stay OEM, unflagged.
TEST_F(ZipWriter, NamesTheOemPageCannotGiveBackAreWrittenInUtf8) {
  struct Case {
    const char* file;
    std::string bytes;
    // Only the end of the name is compared, since the stored name starts with the temporary
    // folder's path.
    const char* stored;  // the end of the stored name
    bool utf8;
  } cases[] = {
      {"caf\xe9.txt", "coffee", "caf\x82.txt", false},
      {"\x80uro.txt", "money", "\xe2\x82\xacuro.txt", true},
      {"\x91quoted\x92 \xe9.txt", "best fits only", "\xe2\x80\x98quoted\xe2\x80\x99 \xc3\xa9.txt", true},
      {"\x81\x8d.txt", "bytes 1252 leaves undefined", "\xc2\x81\xc2\x8d.txt", true},
      {"big \x99.bin", ziptest::randomBytes(300000, 7), "big \xe2\x84\xa2.bin", true},  // header rewritten
  };
  Archive a;
  ASSERT_EQ(0, zipAll(cases, &a));
  ASSERT_EQ(0, a.result);
  for (const Case& c : cases) {
    const ZipEntry* e = a.find(name(c.file));
    ASSERT_TRUE(e) << c.file;
    const std::string stored(c.stored);
    // The size check comes first, so substr cannot be called with a start before the beginning of
    // the string.
    ASSERT_GE(e->storedName.size(), stored.size()) << c.file;
    EXPECT_EQ(stored, e->storedName.substr(e->storedName.size() - stored.size())) << c.file;
    EXPECT_EQ(c.utf8 ? 0x0800 : 0, e->flags) << c.file;
    const uint8_t* local = reinterpret_cast<const uint8_t*>(a.bytes.data()) + e->localOffset;
    // The flags at +6 of the local header must equal the central flags, including for the
    // 300000-byte file whose local header is rewritten after its data.
    EXPECT_EQ(e->flags, local[6] | local[7] << 8) << c.file;
    EXPECT_EQ(c.bytes, ziptest::entryData(a, *e)) << c.file;
  }
}

TEST_F(ZipWriter, DriveRootItemsHaveNoDirectoryEntry) {
  // On Linux the root of drive Z: is "/", which a test cannot write to; the rule is
  // the length of the item's directory part: "X:\" is a root, anything longer is not.
  ZipCall call(archive, {"Z:\\no-such-file-in-root.txt"});
  // A missing file in a root returns ZIP_ERR_NONE and writes no entry at all, not even a directory
  // entry.
  EXPECT_EQ(ZIP_ERR_NONE, call.run());
  EXPECT_EQ(std::vector<std::string>{}, ziptest::readArchive(archive).names());
}

TEST_F(ZipWriter, OptionsForNamesAndDirectories) {
  ASSERT_EQ(0, platform::directoryCreate(dir.path("sub").c_str()));
  std::string file = make("sub\\deep.txt", "deep");
  struct Case {
    const char* what;
    void (*set)(ZIPCOMMAND*);
    // Each case changes one option through a captureless lambda, which converts to the plain
    // function pointer.
    std::vector<std::string> names;
  } cases[] = {
      {"plain", [](ZIPCOMMAND*) {}, {name("sub") + "/", name("sub\\deep.txt")}},
      {"no directory names", [](ZIPCOMMAND* r) { r->noDirectoryNamesFlag = 1; }, {"deep.txt"}},
      {"no directory entries", [](ZIPCOMMAND* r) { r->noDirectoryEntriesFlag = 1; }, {name("sub\\deep.txt")}},
      {"relative to the item", [](ZIPCOMMAND* r) { r->wZipSubOptions = ZSO_RELATIVE_PATHS; }, {"deep.txt"}},
  };
  for (const Case& c : cases) {
    ZipCall call(archive, {file});
    c.set(&call.record);
    ASSERT_EQ(0, call.run()) << c.what;
    EXPECT_EQ(c.names, ziptest::readArchive(archive).names()) << c.what;
    // The archive is deleted so each case starts from an empty archive.
    ASSERT_EQ(0, platform::fileDelete(archive.c_str()));
  }
}

TEST_F(ZipWriter, RecursionTakesSubdirectoriesWithTheirEntries) {
  ASSERT_EQ(0, platform::directoryCreate(dir.path("tree").c_str()));
  ASSERT_EQ(0, platform::directoryCreate(dir.path("tree\\sub").c_str()));
  make("tree\\a.dll", "a");
  make("tree\\b.txt", "b");
  make("tree\\sub\\x.dll", "x");
  // With recursion the pattern matches in sub as well: b.txt is skipped, and sub gets its
  // directory entry because x.dll is taken from it.
  ZipCall pattern(archive, {dir.path("tree\\*.dll")});
  pattern.record.recurseFlag = 1;
  ASSERT_EQ(0, pattern.run());
  EXPECT_EQ((std::vector<std::string>{name("tree") + "/", name("tree\\a.dll"), name("tree\\sub") + "/",
                                      name("tree\\sub\\x.dll")}),
            ziptest::readArchive(archive).names());
  ASSERT_EQ(0, platform::fileDelete(archive.c_str()));

  // A directory named with recursion stands for everything under it; the archive,
  // lying inside, is not taken.
  std::string inside = dir.path("tree\\out.zip");
  ZipCall whole(inside, {dir.path("tree")});
  whole.record.recurseFlag = 1;
  ASSERT_EQ(0, whole.run());
  EXPECT_EQ((std::vector<std::string>{name("tree") + "/", name("tree\\a.dll"), name("tree\\b.txt"),
                                      name("tree\\sub") + "/", name("tree\\sub\\x.dll")}),
            ziptest::readArchive(inside).names());
  // A second ZIP_ADD replaces the five entries rather than adding to them, and the archive inside
  // the tree is still not taken.
  ZipCall again(inside, {dir.path("tree")}, ZIP_ADD);
  again.record.recurseFlag = 1;
  ASSERT_EQ(0, again.run());
  EXPECT_EQ(5u, ziptest::readArchive(inside).names().size());
}

#ifndef _WIN32
// A directory link back up the tree is not followed, a tree deeper than any fixed limit
// is taken whole, and a directory the walk cannot take (a name the ANSI code page cannot
// hold) is named in a warning and makes the call fail with 18.
TEST_F(ZipWriter, RecursionNeitherLoopsNorLeavesOutSilently) {
  ASSERT_EQ(0, platform::directoryCreate(dir.path("tree").c_str()));
  ASSERT_EQ(0, platform::directoryCreate(dir.path("tree\\sub").c_str()));
  make("tree\\sub\\x.txt", "x");
  // "up" points back to tree. If it were followed the walk would never end; the expected names
  // leave it out.
  ASSERT_EQ(0, symlink("..", dir.linuxPath("tree/sub/up").c_str()));
  ZipCall loop(archive, {dir.path("tree")});
  loop.record.recurseFlag = 1;
  ASSERT_EQ(0, loop.run());
  EXPECT_EQ((std::vector<std::string>{name("tree") + "/", name("tree\\sub") + "/", name("tree\\sub\\x.txt")}),
            ziptest::readArchive(archive).names());
  ASSERT_EQ(0, platform::fileDelete(archive.c_str()));

  std::string deep = "deep";
  ASSERT_EQ(0, platform::directoryCreate(dir.path(deep).c_str()));
  // 70 levels under deep. The archive gets deep/, 70 d/ entries and bottom.txt: 1 + 70 + 1 = 72
  // names, with the file last.
  for (int level = 0; level < 70; ++level) {
    deep += "\\d";
    ASSERT_EQ(0, platform::directoryCreate(dir.path(deep).c_str()));
  }
  make(deep + "\\bottom.txt", "b");
  ZipCall deepCall(archive, {dir.path("deep\\*.txt")});
  deepCall.record.recurseFlag = 1;
  ASSERT_EQ(0, deepCall.run());
  const std::vector<std::string> names = ziptest::readArchive(archive).names();
  EXPECT_EQ(72u, names.size());
  EXPECT_EQ(name(deep + "\\bottom.txt"), names.back());
  ASSERT_EQ(0, platform::fileDelete(archive.c_str()));

  ASSERT_EQ(0, mkdir(dir.linuxPath("tree/\xe6\x97\xa5").c_str(), 0755));
  ZipCall unreadable(archive, {dir.path("tree")});
  unreadable.record.recurseFlag = 1;
  EXPECT_EQ(ZIP_ERR_OPEN, unreadable.run());
  // The name the walk cannot take shows as "?" in the warning.
  EXPECT_EQ((std::vector<std::string>{"could not open for reading: " + dir.path("tree\\?")}), unreadable.messages(12));
  // The archive was deleted above, yet the failing call still writes what it could take: tree/,
  // sub/ and x.txt make 3 entries.
  EXPECT_EQ(3u, ziptest::readArchive(archive).names().size());
}
#endif

TEST_F(ZipWriter, DosTimeIsTheLocalLastWriteTime) {
  std::string file = make("dated.txt", "dated");
  // The expected date and time come from the same rounding of the file's UTC time after conversion
  // to local time.
  ASSERT_TRUE(ziptest::setFileTime(file, 3));  // odd second: rounded up to even
  ZipCall call(archive, {file});
  ASSERT_EQ(0, call.run());
  Archive a = ziptest::readArchive(archive);
  const ZipEntry* e = a.find(name("dated.txt"));
  ASSERT_TRUE(e);
  uint32_t attributes = 0;
  platform::FileTime utc{};
  ASSERT_EQ(0, platform::fileInfo(file.c_str(), nullptr, &utc, &attributes));
  archive::DosDateTime expected{};
  archive::dosFromFileTimeRoundedUp(platform::toLocalFileTime(utc), &expected);
  EXPECT_EQ(expected.date, e->time.date);
  EXPECT_EQ(expected.time, e->time.time);
  // The low 5 bits of a DOS time hold seconds divided by two: the odd 3 seconds are rounded up to
  // 4, and stored as 4 / 2 = 2.
  EXPECT_EQ(2, e->time.time & 31);  // 12:00:04 in the local zone's minute: never older than the file
}
