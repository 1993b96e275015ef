// Directory search: Windows' wildcard rules and the order an NTFS folder lists.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "tests/support/temp_directory.h"

namespace {

using veld_test::TempDirectory;
using veld_test::writeFile;

// The names a search gives, joined with "|", or the error code.
std::string search(const std::string& pattern) {
  platform::FindData data;
  platform::Find* find = nullptr;
  int result = platform::findFirst(pattern.c_str(), &data, &find);
  if (result != 0) return "<error " + std::to_string(result) + ">";
  std::string names;
  do names += std::string(names.empty() ? "" : "|") + data.name;
  while (platform::findNext(find, &data) == 0);
  platform::findClose(find);
  return names;
}

class PlatformFind : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.txt", "A.txt", "ab", "Ab.TXT", "c", "Zeta", "_under", "x.tar.gz", "noext",
                             "page.html", "caf\xe9.txt", "\x8cuvre", "\xe9lan"})
      ASSERT_TRUE(writeFile(dir_.path(name), name));
    ASSERT_EQ(0, platform::directoryCreate(dir_.path("Sub").c_str()));
  }
  TempDirectory dir_;
};

TEST_F(PlatformFind, WildcardsMatchAsWindowsDoesInFolderOrder) {
  // Upper-cased names compared as numbers: "." before letters, "_" after "Z",
  // accented letters by their Unicode value (É U+00C9 before Œ U+0152).
  const std::string all =
      "A.txt|ab|Ab.TXT|b.txt|c|caf\xe9.txt|noext|page.html|Sub|x.tar.gz|Zeta|_under|\xe9lan|\x8cuvre";
  struct Case {
    const char* mask;
    std::string expected;
  } cases[] = {
      {"*", all},
      {"*.*", all},  // names without a dot too
      {"*.txt", "A.txt|Ab.TXT|b.txt|caf\xe9.txt"},
      {"A*", "A.txt|ab|Ab.TXT"},
      {"?", "c"},
      {"a?", "ab"},
      {"??.txt", "Ab.TXT"},
      {"*.gz", "x.tar.gz"},
      {"x.*", "x.tar.gz"},
      {"noext.*", "noext"},  // ".*" matches no extension
      {"CAF\xc9.TXT", "caf\xe9.txt"},
      {"\x9cUVRE", "\x8cuvre"},
      {"sub", "Sub"},
      {"nothing*", "<error -1>"},
      {"", "<error -1>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, search(dir_.path(c.mask))) << c.mask;
  EXPECT_EQ("<error -1>", search(dir_.path("Missing\\*")));
}

TEST_F(PlatformFind, EntriesCarryTheirAttributesSizeAndTime) {
  platform::FindData data;
  platform::Find* find = nullptr;
  ASSERT_EQ(0, platform::findFirst(dir_.path("x.tar.gz").c_str(), &data, &find));
  EXPECT_EQ(8u, data.size);
  EXPECT_EQ(platform::kAttrArchive, data.attributes & (platform::kAttrArchive | platform::kAttrDirectory));
  platform::FileTime written;
  ASSERT_EQ(0, platform::fileInfo(dir_.path("x.tar.gz").c_str(), nullptr, &written, nullptr));
  EXPECT_EQ(written.low, data.lastWrite.low);
  EXPECT_EQ(written.high, data.lastWrite.high);
  EXPECT_EQ(platform::kErrNotFound, platform::findNext(find, &data));
  platform::findClose(find);

  ASSERT_EQ(0, platform::findFirst(dir_.path("S*").c_str(), &data, &find));
  EXPECT_STREQ("Sub", data.name);
  EXPECT_TRUE(data.attributes & platform::kAttrDirectory);
  EXPECT_EQ(0u, data.size);
  platform::findClose(find);
}

#ifndef _WIN32
// Windows would also match the short 8.3 names ("PAGE~1.HTM"), and Wine takes
// "*." for "*"; Linux keeps to the long names and the documented rule.
TEST_F(PlatformFind, LinuxMatchesLongNamesOnlyAndTrailingDotsAskForNoExtension) {
  EXPECT_EQ("<error -1>", search(dir_.path("*.htm")));
  EXPECT_EQ("ab|c|noext|Sub|Zeta|_under|\xe9lan|\x8cuvre", search(dir_.path("*.")));
  EXPECT_EQ("c", search(dir_.path("c.")));
}

TEST_F(PlatformFind, LinuxDotFilesAreHiddenAndListedFirst) {
  ASSERT_TRUE(writeFile(dir_.path(".profile"), ""));
  EXPECT_EQ(".profile|A.txt", search(dir_.path("*")).substr(0, 14));
  platform::FindData data;
  platform::Find* find = nullptr;
  ASSERT_EQ(0, platform::findFirst(dir_.path(".p*").c_str(), &data, &find));
  EXPECT_EQ(platform::kAttrArchive | platform::kAttrHidden, data.attributes);
  platform::findClose(find);
}
#endif

}  // namespace
