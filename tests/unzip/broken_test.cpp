// The corpus of broken archives (data/broken, written by data/make_broken.py): each
// file gives its code and report, and nothing is ever written outside the
// destination. Every archive is also counted and listed member by member.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/unzip/unzip_fixture.h"

using unzip_test::ArchiveFolder;
using unzip_test::installerRecord;
using unzip_test::MessageLog;

namespace {

// One row per file in the corpus: the code and report expected from extracting every member, the
// scratch tree expected afterwards (rebuilt from folders and extracted), and the code expected
// from counting.
struct BrokenCase {
  const char* file;
  int32_t code;                        // of extracting every member, folders kept
  const char* report;                  // the report after "Varnok UnZIP Error: ", "" for none
  bool folders;                        // the destination was made (a member got that far)
  // Names are relative to the destination, in the form listTree gives them; they are added after
  // the three folder entries only when folders is true.
  std::vector<std::string> extracted;  // what the destination holds afterwards
  // When this is 0, the test also fetches the info of each counted member.
  int32_t countCode;                   // of counting the members
};

// Shared head of every code-28 report; the table keeps only the tail, the member name and ")".
// expectedReport joins them, so "../evil.txt)" becomes "Varnok UnZIP Error: Error creating output
// file (unsafe member name refused: ../evil.txt)\n".
const char kUnsafe[] = "Error creating output file (unsafe member name refused: ";

// Rows with folders false fail before the destination is made. Rows with folders true and nothing
// extracted fail on their first member. The name-* rows expect first.txt to remain while the
// refused member is absent. Only the first twelve rows expect counting to fail too.
const BrokenCase kCases[] = {
    {"empty.zip", 9, "File not found (No valid ZIP file indicated)", false, {}, 9},
    {"not-a-zip.zip", 9, "File not found (No valid ZIP file indicated)", false, {}, 9},
    {"truncated-half.zip", 9, "File not found (No valid ZIP file indicated)", false, {}, 9},
    {"truncated-end-record.zip", 9, "File not found (No valid ZIP file indicated)", false, {}, 9},
    {"truncated-central.zip", 3, "Zip file structure invalid (central dir start is incorrect)", false, {}, 3},
    {"lying-central-offset.zip", 3, "Zip file structure invalid (central dir start is incorrect)", false, {}, 3},
    {"lying-central-size.zip", 3, "Zip file structure invalid (central dir size is incorrect)", false, {}, 3},
    {"lying-central-size-small.zip", 3, "Zip file structure invalid (central dir size is incorrect)", false, {}, 3},
    {"huge-count.zip", 3, "Zip file structure invalid (wrong count in end of central dir)", false, {}, 3},
    {"count-too-small.zip", 3, "Zip file structure invalid (wrong count in end of central dir)", false, {}, 3},
    {"multi-disk.zip", 26, "Multi-disk archive, not supported ", false, {}, 26},
    {"zip64-locator.zip", 3, "Zip file structure invalid (ZIP64 archives are not supported)", false, {}, 3},
    {"lying-local-offset.zip",
     3,
     "Zip file structure invalid (local offset in central hdr incorrect for a.txt)",
     true,
     {},
     0},
    {"lying-local-offset-inside.zip",
     3,
     "Zip file structure invalid (local offset in central hdr incorrect for a.txt)",
     true,
     {},
     0},
    {"bad-local-signature.zip",
     3,
     "Zip file structure invalid (local offset in central hdr incorrect for a.txt)",
     true,
     {},
     0},
    {"lying-compressed-size-big.zip", 2, "Unexpected end of zip file (a.txt)", true, {}, 0},
    {"lying-compressed-size-small.zip", 2, "Unexpected end of zip file (a.txt)", true, {}, 0},
    {"lying-uncompressed-size-small.zip", 39, "Bad CRC (a.txt)", true, {}, 0},
    {"lying-uncompressed-size-big.zip", 39, "Bad CRC (a.txt)", true, {}, 0},
    {"stored-sizes-differ.zip", 3, "Zip file structure invalid (a.txt)", true, {}, 0},
    {"bad-crc.zip", 39, "Bad CRC (a.txt)", true, {}, 0},
    {"damaged-deflate.zip", 39, "Bad CRC (a.txt)", true, {}, 0},
    {"name-dotdot.zip", 28, "../evil.txt)", true, {"first.txt"}, 0},
    {"name-dotdot-nested.zip", 28, "a/../../evil.txt)", true, {"first.txt"}, 0},
    {"name-dotdot-backslash.zip", 28, "a\\..\\..\\evil.txt)", true, {"first.txt"}, 0},
    {"name-dotdot-spaces.zip", 28, "a/.. /evil.txt)", true, {"first.txt"}, 0},
    {"name-absolute.zip", 28, "/tmp/veld-unzip-evil.txt)", true, {"first.txt"}, 0},
    {"name-absolute-backslash.zip", 28, "\\veld-unzip-evil.txt)", true, {"first.txt"}, 0},
    {"name-drive-letter.zip", 28, "C:/veld-unzip-evil.txt)", true, {"first.txt"}, 0},
    {"name-drive-relative.zip", 28, "C:veld-unzip-evil.txt)", true, {"first.txt"}, 0},
    {"name-network-path.zip", 28, "//server/share/evil.txt)", true, {"first.txt"}, 0},
    {"name-device-name.zip", 28, "dir/con.txt)", true, {"first.txt"}, 0},
    {"name-zero-length.zip", 3, "Zip file structure invalid (zero-length name for entry #1)", true, {"first.txt"}, 0},
    {"name-with-nul.zip", 0, "", true, {"cut.txt"}, 0},
    {"unknown-method.zip", 42, "File skipped, unknown compression method (a.bz2)", false, {}, 0},
    {"encrypted.zip", 44, "Bad or missing decryption key (secret.txt)", false, {}, 0},
    {"volume-label.zip", 46, "Can't extract a Volume ID item (LABEL)", false, {}, 0},
    {"preamble.zip", 0, "", true, {"a.txt", "b.txt"}, 0},
    {"comment-with-signature.zip", 0, "", true, {"a.txt", "b.txt"}, 0},
    {"empty-archive.zip", 11, "No files to test, extract, etc. (No items match filespec)", false, {}, 0},
};

// An empty report means no message is expected, so lastError must be "". Otherwise the prefix and
// a final newline are added, as the engine's message text ends with "\n".
std::string expectedReport(const BrokenCase& c) {
  if (!*c.report) return "";
  std::string report = c.code == 28 ? std::string(kUnsafe) + c.report : c.report;
  return "Varnok UnZIP Error: " + report + "\n";
}

// Counts the path as present only when platform::fileAttributes returns 0; the attributes
// themselves are not wanted.
bool exists(const std::string& path) { return platform::fileAttributes(path.c_str(), nullptr) == 0; }

TEST(UnzipBrokenArchives, EachDefectGivesItsCodeAndNothingLandsOutside) {
  for (const BrokenCase& c : kCases) {
    // readFile returns "<error N>" instead of failing, so the next check stops the test on a
    // missing corpus file rather than feeding that text in as an archive.
    const std::string bytes = veld_test::readFile(std::string(VELD_UNZIP_BROKEN) + "/" + c.file);
    ASSERT_EQ(std::string::npos, bytes.find("<error ")) << c.file;
    ArchiveFolder folder(bytes);
    // Deep enough that "../.." stays inside the scratch folder, where it would be seen.
    const std::string destination = folder.path("d1\\d2\\dest");
    MessageLog messages;
    // The log is attached before the fields are set, so every report of this call reaches it.
    UNZIPCMDSTRUCT record = installerRecord(UNZIP_EXTRACT, folder.archive());
    messages.attach(&record);
    record.lpszFilespec = "*.*";
    record.lpszDestination = destination.c_str();
    // 0 keeps the folder parts of member names, so nested and "../" names reach the unsafe-name
    // check as written.
    record.noDirectoryNamesFlag = 0;
    EXPECT_EQ(c.code, unzipExecute(&record)) << c.file;
    EXPECT_EQ(expectedReport(c), messages.lastError()) << c.file;

    std::vector<std::string> expected;
    // listTree sorts and marks folders with a final "\\", so the list is built already in order.
    // For example "d1\\" sorts before "d1\\d2\\", then "d1\\d2\\dest\\first.txt", and "test.zip"
    // comes last because "t" sorts after "d".
    if (c.folders) expected = {"d1\\", "d1\\d2\\", "d1\\d2\\dest\\"};
    for (const std::string& name : c.extracted) expected.push_back("d1\\d2\\dest\\" + name);
    expected.push_back("test.zip");
    EXPECT_EQ(expected, folder.tree()) << c.file;

    // Counting and listing never fail in a way other than the archive's own.
    UNZIPCMDSTRUCT count = installerRecord(UNZIP_COUNTALL, folder.archive());
    EXPECT_EQ(c.countCode, unzipExecute(&count)) << c.file;
    // Runs only when counting succeeded. Every index from 0 to returnCount - 1 must give its info
    // with code 0, even for archives such as bad-crc.zip whose extraction fails.
    for (int32_t i = 0; c.countCode == 0 && i < count.returnCount; ++i) {
      ZipItemInfo info;
      UNZIPCMDSTRUCT get = installerRecord(UNZIP_GETINFOBYINDEX, folder.archive());
      get.zInfo = &info;
      get.index = i;
      EXPECT_EQ(0, unzipExecute(&get)) << c.file << " #" << i;
    }
  }
  // Checked once after all cases: where the absolute and drive-letter members would land if
  // written as named. "Z:\\tmp" is the Windows form of /tmp, as temp_directory.h shows.
  for (const char* outside : {"Z:\\tmp\\veld-unzip-evil.txt", "\\veld-unzip-evil.txt", "C:\\veld-unzip-evil.txt"})
    EXPECT_FALSE(exists(outside)) << outside;
}

}  // namespace
