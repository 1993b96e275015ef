// The unzip engine's corpus of broken archives (tests/unzip/data/broken), updated by
// the zip engine: an archive it cannot read gives its code and message and stays byte
// for byte as it was; one it can read gets the new file with its own entries kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zip_fixture.h"

namespace {

// One corpus file with the code the update call must return and the messages it must report, in
// order.
struct BrokenCase {
  const char* file;
  int code;
  std::vector<std::string> warnings;  // "@" stands for the archive's path
};

// A case with code 0 must be updated; any other code means the archive must stay unchanged on
// disk. Several files are accepted with code 0 although their entry data or names are damaged.
const BrokenCase kCases[] = {
    {"empty.zip", 0, {}},
    {"not-a-zip.zip", 3, {"ZIP file error... missing end signature"}},
    {"truncated-half.zip", 3, {"ZIP file error... missing end signature"}},
    {"truncated-end-record.zip", 2, {"unexpected end of zip file reading "}},
    {"truncated-central.zip", 3, {"central dir start is incorrect"}},
    {"lying-central-offset.zip", 3, {"central dir start is incorrect"}},
    {"lying-central-size.zip", 3, {"central dir size is incorrect"}},
    {"lying-central-size-small.zip", 3, {"@ has a preamble of 52 bytes", "central dir start is incorrect"}},
    {"huge-count.zip", 3, {"wrong count in end of central dir"}},
    {"count-too-small.zip", 3, {"wrong count in end of central dir"}},
    {"multi-disk.zip", 0, {"multiple disk information ignored"}},
    {"zip64-locator.zip", 3, {"@ has a preamble of 20 bytes", "central dir start is incorrect"}},
    {"lying-local-offset.zip", 3, {"local offset in central hdr incorrect for a.txt"}},
    {"lying-local-offset-inside.zip", 3, {"local offset in central hdr incorrect for a.txt"}},
    {"bad-local-signature.zip", 3, {"local offset in central hdr incorrect for a.txt"}},
    {"lying-compressed-size-big.zip", 2, {"unexpected end of zip file reading a.txt"}},
    {"lying-compressed-size-small.zip", 0, {}},
    {"lying-uncompressed-size-small.zip", 0, {}},
    {"lying-uncompressed-size-big.zip", 0, {}},
    {"stored-sizes-differ.zip", 0, {}},
    {"bad-crc.zip", 0, {}},
    {"damaged-deflate.zip", 0, {}},
    {"name-dotdot.zip", 0, {}},
    {"name-dotdot-nested.zip", 0, {}},
    {"name-dotdot-backslash.zip", 0, {}},
    {"name-dotdot-spaces.zip", 0, {}},
    {"name-absolute.zip", 0, {}},
    {"name-absolute-backslash.zip", 0, {}},
    {"name-drive-letter.zip", 0, {}},
    {"name-drive-relative.zip", 0, {}},
    {"name-network-path.zip", 0, {}},
    {"name-device-name.zip", 0, {}},
    {"name-zero-length.zip", 3, {"zero-length name for entry #2"}},
    {"name-with-nul.zip", 0, {}},
    {"unknown-method.zip", 0, {}},
    {"encrypted.zip", 0, {}},
    {"volume-label.zip", 0, {}},
    {"preamble.zip", 0, {"@ has a preamble of 1000 bytes"}},
    {"comment-with-signature.zip", 0, {}},
    {"empty-archive.zip", 0, {}},
};

std::string withArchive(std::string text, const std::string& archive) {
  if (!text.empty() && text[0] == '@') text.replace(0, 1, archive);
  return text;
}

}  // namespace

TEST(ZipBrokenArchives, AnUnreadableArchiveStaysAsItWasAndAReadableOneGetsTheFile) {
  veld_test::TempDirectory dir;
  const std::string added = dir.path("new.txt");
  ASSERT_TRUE(veld_test::writeFile(added, "a new file"));
  const std::string archive = dir.path("test.zip");
  for (const BrokenCase& c : kCases) {
    const std::string bytes = veld_test::readFile(std::string(VELD_BROKEN_ARCHIVES) + "/" + c.file);
    ASSERT_EQ(std::string::npos, bytes.find("<error ")) << c.file;
    // Every case overwrites the same test.zip, so no case sees the result of an earlier one.
    ASSERT_TRUE(veld_test::writeFile(archive, bytes)) << c.file;
    // Read before the update, to have the original entry names and preamble size to compare
    // against.
    ziptest::Archive before = ziptest::readArchive(archive);

    ziptest::ZipCall call(archive, {added}, ZIP_UPDATE);
    // Without directory entries, only new.txt's own entry is added, so the expected names are the
    // old ones plus exactly one.
    call.record.noDirectoryEntriesFlag = 1;
    EXPECT_EQ(c.code, call.run()) << c.file;
    std::vector<std::string> warnings;
    // The table's messages get the real archive path before being compared, in order, with those
    // the call recorded.
    for (const std::string& w : c.warnings) warnings.push_back(withArchive(w, archive));
    EXPECT_EQ(warnings, call.messages(12)) << c.file;

    ziptest::Archive after = ziptest::readArchive(archive);
    // An update that fails must leave every byte of the archive as it was read from the corpus.
    if (c.code != 0) {
      EXPECT_EQ(bytes, after.bytes) << c.file;
      continue;
    }
    ASSERT_EQ(0, after.result) << c.file;
    std::vector<std::string> names = before.names();
    // The new entry is expected after all existing entries, with the internal name the engine
    // gives new.txt.
    names.push_back(ziptest::internalNameOf(added));
    EXPECT_EQ(names, after.names()) << c.file;
    // The bytes before the first entry survive unchanged; for preamble.zip that means its first
    // 1000 bytes.
    EXPECT_EQ(0, after.bytes.compare(0, before.directory.preambleSize, bytes, 0, before.directory.preambleSize))
        << c.file;
  }
}
