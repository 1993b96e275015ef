// Operations on an existing archive (update, freshen, add, delete), the status reports
// they make, and the entry list kept after ZIP_ADD.
#include <gtest/gtest.h>

#include "zip_fixture.h"

using ziptest::Archive;
using ziptest::Status;
using ziptest::ZipCall;

namespace {

class ZipUpdate : public ::testing::Test {
 protected:
  // The files lie in their own folder: writing the archive beside them would change
  // the folder's time, and with it the folder's entry.
  void SetUp() override {
    ASSERT_EQ(0, platform::directoryCreate(dir.path("src").c_str()));
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) {
      files.push_back(dir.path("src\\") + n);
      ASSERT_TRUE(veld_test::writeFile(files.back(), ziptest::textBytes(3000) + n));
      ASSERT_TRUE(ziptest::setFileTime(files.back(), 0));
    }
  }
  std::string name(const std::string& file) { return ziptest::internalNameOf(dir.path("src\\" + file)); }
  std::string folder() { return ziptest::internalNameOf(dir.path("src")) + "/"; }

  veld_test::TempDirectory dir;
  std::string archive = dir.path("out.zip");
  std::vector<std::string> files;
};

std::vector<std::string> itemTexts(const ZipCall& call) {
  std::vector<std::string> texts;
  for (const Status& s : call.major)
    if (s.text.compare(0, 5, "Item ") == 0) texts.push_back(s.text);
  return texts;
}

}  // namespace

TEST_F(ZipUpdate, FourEntriesReport0_25_50_75_100) {
  ZipCall call(archive, files);
  ASSERT_EQ(0, call.run());
  std::vector<std::pair<std::string, uint32_t>> seen;
  std::vector<std::pair<std::string, uint32_t>> expected = {
      {"Processing Item List... Please wait.", 0}, {"Item 1 of 4", 25}, {"Item 2 of 4", 50},
      {"Item 3 of 4", 75}, {"Item 4 of 4", 100}};
  // Polls repeat the last report; the distinct reports come in this order.
  for (const Status& s : call.major)
    if (seen.empty() || seen.back().first != s.text) seen.emplace_back(s.text, s.percent);
  EXPECT_EQ(expected, seen);
  // The minor callback sees each file from 0 to 100.
  ASSERT_FALSE(call.minor.empty());
  EXPECT_EQ(files[2], call.minor.back().text);
  EXPECT_EQ(100u, call.minor.back().percent);
}

TEST_F(ZipUpdate, AnUnchangedUpdateLeavesTheArchiveAsItWas) {
  ZipCall add(archive, files);
  ASSERT_EQ(0, add.run());
  const std::string before = veld_test::readFile(archive);
  for (int32_t function : {ZIP_UPDATE, ZIP_FRESHEN}) {
    ZipCall update(archive, files, function);
    EXPECT_EQ(0, update.run()) << function;
    EXPECT_EQ(before, veld_test::readFile(archive)) << function;
    EXPECT_EQ(std::vector<std::string>{}, itemTexts(update)) << function;
    EXPECT_TRUE(update.shown.empty());
  }
  EXPECT_EQ((std::vector<std::string>{"out.zip", "src"}), ziptest::listDirectory(dir.path()));
}

TEST_F(ZipUpdate, UpdateReplacesNewerFilesAndAddsNewOnes) {
  ZipCall add(archive, {files[0], files[1]});
  ASSERT_EQ(0, add.run());
  ASSERT_TRUE(veld_test::writeFile(files[1], "changed"));
  ASSERT_TRUE(ziptest::setFileTime(files[1], 10));
  ZipCall update(archive, files, ZIP_UPDATE);
  ASSERT_EQ(0, update.run());
  EXPECT_EQ((std::vector<std::string>{"Item 1 of 2", "Item 2 of 2"}), itemTexts(update));
  Archive a = ziptest::readArchive(archive);
  ASSERT_EQ(0, a.result);
  EXPECT_EQ((std::vector<std::string>{folder(), name("a.txt"), name("b.txt"), name("c.txt")}), a.names());
  EXPECT_EQ("changed", ziptest::entryData(a, *a.find(name("b.txt"))));
  EXPECT_EQ(ziptest::textBytes(3000) + "a.txt", ziptest::entryData(a, *a.find(name("a.txt"))));
}

TEST_F(ZipUpdate, FreshenReplacesButAddsNothingAndAddReplacesAll) {
  ZipCall add(archive, {files[0]});
  ASSERT_EQ(0, add.run());
  ASSERT_TRUE(veld_test::writeFile(files[0], "newer"));
  ASSERT_TRUE(ziptest::setFileTime(files[0], 4));
  ZipCall freshen(archive, files, ZIP_FRESHEN);
  ASSERT_EQ(0, freshen.run());
  Archive a = ziptest::readArchive(archive);
  EXPECT_EQ((std::vector<std::string>{folder(), name("a.txt")}), a.names());
  EXPECT_EQ("newer", ziptest::entryData(a, *a.find(name("a.txt"))));

  // ZIP_ADD compresses every named file again, whatever its time.
  ZipCall again(archive, {files[0]}, ZIP_ADD);
  ASSERT_EQ(0, again.run());
  EXPECT_EQ((std::vector<std::string>{"Item 1 of 2", "Item 2 of 2"}), itemTexts(again));
}

TEST_F(ZipUpdate, NothingToDoIs12ForAddAndDeleteOnly) {
  struct Case {
    int32_t function;
    int expected;
  } cases[] = {{ZIP_ADD, ZIP_ERR_NONE}, {ZIP_UPDATE, 0}, {ZIP_FRESHEN, 0}, {ZIP_DELETE, ZIP_ERR_NONE}};
  for (const Case& c : cases) {
    ZipCall call(archive, {dir.path("src\\missing.txt")}, c.function);
    call.record.noDirectoryEntriesFlag = 1;
    call.record.quietFlag = 1;
    EXPECT_EQ(c.expected, call.run()) << c.function;
    uint32_t attributes = 0;
    EXPECT_EQ(platform::kErrNotFound, platform::fileAttributes(archive.c_str(), &attributes)) << c.function;
  }
}

TEST_F(ZipUpdate, DeleteRemovesNamedEntriesAndWarnsForTheOthers) {
  ZipCall add(archive, files);
  ASSERT_EQ(0, add.run());
  std::string nothing = dir.path("src\\nothing.txt");
  ZipCall del(archive, {files[1], nothing}, ZIP_DELETE);
  ASSERT_EQ(0, del.run());
  EXPECT_EQ(std::vector<std::string>{"name not matched: " + nothing}, del.messages(12));
  Archive a = ziptest::readArchive(archive);
  EXPECT_EQ((std::vector<std::string>{folder(), name("a.txt"), name("c.txt")}), a.names());
  EXPECT_EQ(ziptest::textBytes(3000) + "c.txt", ziptest::entryData(a, *a.find(name("c.txt"))));

  // Deleting every entry leaves an empty archive, with a warning.
  ZipCall all(archive, {files[0], files[2], dir.path("src")}, ZIP_DELETE);
  ASSERT_EQ(0, all.run());
  EXPECT_EQ(std::vector<std::string>{"zip file empty"}, all.messages(12));
  Archive empty = ziptest::readArchive(archive);
  EXPECT_EQ(0, empty.result);
  EXPECT_EQ(22u, empty.bytes.size());
}

TEST_F(ZipUpdate, ForeignEntriesAreCopiedAsTheyAre) {
  // An archive of another writer: entries with data descriptors, extra fields, a
  // comment and a preamble. Updating it keeps each old entry's bytes.
  const unsigned char kStream[] = {
#include "data/descriptor.inc"
  };
  std::string old(reinterpret_cast<const char*>(kStream), sizeof kStream);
  ASSERT_TRUE(veld_test::writeFile(archive, "PREAMBLE" + old));
  Archive before = ziptest::readArchive(archive);
  ASSERT_EQ(0, before.result);
  ASSERT_EQ(1u, before.directory.entries.size());
  ZipCall update(archive, {files[0]}, ZIP_UPDATE);
  ASSERT_EQ(0, update.run());
  EXPECT_EQ(std::vector<std::string>{archive + " has a preamble of 8 bytes"}, update.messages(12));
  Archive after = ziptest::readArchive(archive);
  ASSERT_EQ(0, after.result);
  EXPECT_EQ(0, after.bytes.compare(0, 8, "PREAMBLE"));
  const zipengine::ZipEntry* kept = after.find("-");
  ASSERT_TRUE(kept);
  EXPECT_EQ(24u, kept->descriptorSize);  // signature, CRC and 8-byte sizes (ZIP64 local extra)
  EXPECT_EQ(ziptest::entryData(before, before.directory.entries[0]), ziptest::entryData(after, *kept));
  EXPECT_EQ(before.directory.comment, after.directory.comment);
}

TEST_F(ZipUpdate, TheEntryListOfAnAddIsReusedWhileTheArchiveIsUnchanged) {
  ZipCall add(archive, {files[0]});
  ASSERT_EQ(0, add.run());
  // Spoil the central directory without changing the size or the time: the next call
  // on the same thread trusts its kept list and never reads it.
  std::string bytes = veld_test::readFile(archive);
  platform::FileTime time{};
  ASSERT_EQ(0, platform::fileInfo(archive.c_str(), nullptr, &time, nullptr));
  size_t central = bytes.find("PK\x01\x02");
  ASSERT_NE(std::string::npos, central);
  bytes[central + 3] = 'X';
  ASSERT_TRUE(veld_test::writeFile(archive, bytes));
  platform::File* file = nullptr;
  ASSERT_EQ(0, platform::fileOpen(archive.c_str(), platform::kOpenReadWrite, platform::kShareAll, &file));
  ASSERT_EQ(0, platform::fileSetTimes(file, nullptr, nullptr, &time));
  ASSERT_EQ(0, platform::fileClose(file));

  ZipCall update(archive, {files[0], files[1]}, ZIP_UPDATE);
  ASSERT_EQ(0, update.run());
  Archive a = ziptest::readArchive(archive);
  ASSERT_EQ(0, a.result);
  EXPECT_EQ((std::vector<std::string>{folder(), name("a.txt"), name("b.txt")}), a.names());

  // The update freed the list: a damaged directory is now read and refused.
  bytes = veld_test::readFile(archive);
  bytes[bytes.find("PK\x01\x02") + 3] = 'X';
  ASSERT_TRUE(veld_test::writeFile(archive, bytes));
  ZipCall again(archive, {files[2]}, ZIP_UPDATE);
  again.record.quietFlag = 1;
  EXPECT_EQ(ZIP_ERR_FORMAT, again.run());
  EXPECT_EQ(bytes, veld_test::readFile(archive));
}

TEST_F(ZipUpdate, ANameTheOemCodePageCannotHoldIsNotAddedAgain) {
  // The euro sign has no place in the OEM code pages: the stored name differs from the
  // name on disk, and an update must still recognise the entry as that file's.
  std::string euro = dir.path("src\\\x80uro.txt");
  ASSERT_TRUE(veld_test::writeFile(euro, "money"));
  ZipCall add(archive, {euro});
  ASSERT_EQ(0, add.run());
  const std::string before = veld_test::readFile(archive);
  zipEngineDetachThread();  // read the archive back rather than reuse the kept list
  ZipCall update(archive, {euro}, ZIP_UPDATE);
  ASSERT_EQ(0, update.run());
  EXPECT_EQ(before, veld_test::readFile(archive));
  EXPECT_EQ(2u, ziptest::readArchive(archive).directory.entries.size());
}
