// The two installers of a build: the web setup.exe (the image with its web address and
// web path areas written) and the single-exe installer (the same image, the Package files
// back to back, their directory and the trailer); the build-what choice; the erase step.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "package/package_format.h"
#include "platform/platform.h"
#include "tests/packaging/build_fixture.h"

using namespace builder;

using namespace build_test;
using veld_test::readFile;
using veld_test::writeFile;

namespace {

const uint64_t kTime = 0x01d4000000000000ULL;

// Two Features with one file each: 0-0.zip and 1-0.zip.
class BuildOutputAssembly : public BuildFixture {
 protected:
  void SetUp() override {
    addSource("src\\a.txt", "first feature's file", kTime);
    addSource("src\\b.txt", std::string(3000, 'b'), kTime);
    ASSERT_EQ(0, reload());
  }
  int reload() {
    return load(R"(
<installation-item name="A" >
  <files><folder value="src" ><file name="a.txt" destination="d" /></folder></files>
</installation-item>
<installation-item name="B" >
  <files><folder value="src" ><file name="b.txt" destination="d" /></folder></files>
</installation-item>)");
  }
};

// The image with `text` written over an area as the installer expects it: at most 4094
// characters and a zero; the bytes after the zero stay.
void writeArea(std::string& image, size_t offset, const std::string& text) {
  const std::string written = text.substr(0, package::kMaxTextAreaText);
  image.replace(offset, written.size() + 1, written + '\0');
}

}  // namespace

TEST_F(BuildOutputAssembly, WebSetupIsTheImageWithBothAreasWritten) {
  struct Case {
    const char* what;
    std::string site, path;
  } cases[] = {
      {"both set", "downloads.example.com", "/veld/"},
      {"no web site", "", "/veld/"},
      {"short texts keep the rest of the markers", "ab", "c"},
      {"a web path longer than the area", "host", std::string(5000, 'p')},
  };
  for (const Case& c : cases) {
    settings.webSite = c.site;
    settings.webPath = c.path;
    ASSERT_EQ(0, build()) << c.what << ": " << sink.last();
    std::string expected = installerImage();
    writeArea(expected, webAddressOffset(), c.site);
    writeArea(expected, webPathOffset(), c.path);
    const std::string web = readFile(outputFile("setup.exe"));
    EXPECT_TRUE(expected == web) << c.what;
    // The single-exe installer starts with the very same bytes.
    const std::string exe = readFile(singleExe);
    EXPECT_TRUE(exe.compare(0, web.size(), web) == 0) << c.what;
  }
  // The last case, spelled out: 4094 characters, the zero, then what the image held.
  const std::string web = readFile(outputFile("setup.exe"));
  EXPECT_EQ(std::string(4094, 'p'), web.substr(webPathOffset(), 4094));
  EXPECT_EQ(std::string(2, '\0'), web.substr(webPathOffset() + 4094, 2));
  EXPECT_EQ(installerImage().substr(webPathOffset() + 4096), web.substr(webPathOffset() + 4096));
  EXPECT_EQ(installerImage().size(), web.size());
}

TEST_F(BuildOutputAssembly, WebSetupHasNoAreasToFillInAnImageWithoutMarkers) {
  const std::string image = "MZ" + std::string(5000, 'x');
  ASSERT_TRUE(writeFile(programDirectory + "\\setup.exe", image));
  ASSERT_EQ(0, build()) << sink.last();
  EXPECT_TRUE(image == readFile(outputFile("setup.exe")));
}

TEST_F(BuildOutputAssembly, SingleExeCarriesEveryPackageFileAfterTheImage) {
  ASSERT_EQ(0, build()) << sink.last();
  std::vector<std::string> names = fileNamesMatching(outputFile("*.ZIP"));
  names.push_back("instinfo.txt");
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  ASSERT_EQ((std::vector<std::string>{"0-0.zip", "1-0.zip", "filelist.zip", "instinfo.txt"}), sorted);

  const std::string exe = readFile(singleExe);
  platform::File* file = nullptr;
  ASSERT_EQ(0, platform::fileOpen(singleExe.c_str(), platform::kOpenRead, platform::kShareRead, &file));
  bool found = false;
  package::DirectoryEntry* entries = nullptr;
  const int count = package::readPackageDirectory(file, &found, &entries);
  platform::fileClose(file);
  ASSERT_TRUE(found);
  ASSERT_EQ(4, count);
  // Search order, then the header; each file starts where the previous one ended,
  // the first one right after the image.
  uint32_t offset = static_cast<uint32_t>(installerImage().size());
  for (int i = 0; i < count; ++i) {
    const std::string content = readFile(outputFile(names[i]));
    EXPECT_STREQ(names[i].c_str(), entries[i].name);
    EXPECT_EQ(offset, entries[i].offset) << names[i];
    EXPECT_EQ(content.size(), entries[i].size) << names[i];
    EXPECT_TRUE(exe.compare(entries[i].offset, entries[i].size, content) == 0) << names[i];
    offset += entries[i].size;
  }
  free(entries);
  // The directory follows the files; the trailer points at it and closes the file.
  const size_t directoryOffset = offset;
  ASSERT_EQ(directoryOffset + 4 * package::kDirectoryRecordSize + package::kTrailerSize, exe.size());
  uint8_t trailer[package::kTrailerSize];
  package::writeTrailer(static_cast<uint32_t>(directoryOffset), 4, trailer);
  EXPECT_TRUE(exe.compare(exe.size() - sizeof trailer, sizeof trailer,
                          std::string(reinterpret_cast<char*>(trailer), sizeof trailer)) == 0);
  EXPECT_EQ("0-0.zip," + std::to_string(installerImage().size()) + "," +
                std::to_string(readFile(outputFile(names[0])).size()),
            std::string(exe.c_str() + directoryOffset));
}

TEST_F(BuildOutputAssembly, LargeImagesAndArchivesAreCopiedWhole) {
  // An image of several copy pieces: the web address marker across the end of the
  // first piece, the web path area cut short by the end of the file.
  const size_t piece = 256 * 1024;
  std::string image = "MZ" + std::string(piece - 12, 'i') + package::kWebAddressMarker + std::string(5000, '\0') +
                      std::string(piece, 'j') + package::kWebPathMarker + std::string(40, '\0');
  ASSERT_TRUE(writeFile(programDirectory + "\\setup.exe", image));
  // An archive of several pieces: bytes deflate cannot shrink.
  std::string noise(700 * 1024, '\0');
  uint32_t state = 12345;
  for (char& ch : noise) ch = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  addSource("src\\a.txt", noise, kTime);
  ASSERT_EQ(0, reload());
  settings.webSite = "downloads.example.com";
  settings.webPath = std::string(300, 'p');
  ASSERT_EQ(0, build()) << sink.last();
  // The web setup is filled in memory: the single-exe starts with the same bytes.
  const std::string web = readFile(outputFile("setup.exe"));
  ASSERT_EQ(image.size(), web.size());
  EXPECT_NE(image, web);
  const std::string exe = readFile(singleExe);
  EXPECT_TRUE(exe.compare(0, web.size(), web) == 0);
  const std::string archive = readFile(outputFile("0-0.zip"));
  ASSERT_GT(archive.size(), 2 * piece);
  EXPECT_TRUE(exe.compare(web.size(), archive.size(), archive) == 0);
}

TEST_F(BuildOutputAssembly, BuildWhatDecidesOnlyTheSingleExe) {
  struct Case {
    const char* buildWhat;
    bool singleExe;
  } cases[] = {{"0", true}, {"1", true}, {"2", false}};
  platform::directoryCreate(scratch.path("out").c_str());
  for (const Case& c : cases) {
    buildWhat = c.buildWhat;
    ASSERT_EQ(0, reload());
    // An old installer is deleted even when no new one is written.
    ASSERT_TRUE(writeFile(singleExe, "an old installer"));
    ASSERT_EQ(0, build()) << c.buildWhat << ": " << sink.last();
    EXPECT_EQ((std::vector<std::string>{"0-0.zip", "1-0.zip", "filelist.zip", "instinfo.txt", "setup.exe"}),
              veld_test::listTree(outputDirectory))
        << c.buildWhat;
    EXPECT_EQ(c.singleExe, exists(singleExe)) << c.buildWhat;
    if (c.singleExe) {
      EXPECT_NE("an old installer", readFile(singleExe)) << c.buildWhat;
    }
  }
}

TEST_F(BuildOutputAssembly, EraseTakesEveryFileOfTheOutputButNoFolder) {
  platform::directoryCreate(scratch.path("out").c_str());
  platform::directoryCreate(outputDirectory.c_str());
  platform::directoryCreate(outputFile("sub").c_str());
  for (const char* name : {"stray.txt", "9-9.zip", "filelist.txt", "sub\\keep.txt"})
    ASSERT_TRUE(writeFile(outputFile(name), "left from before"));
  ASSERT_EQ(0, build()) << sink.last();
  EXPECT_EQ((std::vector<std::string>{"0-0.zip", "1-0.zip", "filelist.zip", "instinfo.txt", "setup.exe", "sub\\",
                                      "sub\\keep.txt"}),
            veld_test::listTree(outputDirectory));
  // So the single-exe installer carries nothing of the old files.
  platform::File* file = nullptr;
  ASSERT_EQ(0, platform::fileOpen(singleExe.c_str(), platform::kOpenRead, platform::kShareRead, &file));
  bool found = false;
  package::DirectoryEntry* entries = nullptr;
  EXPECT_EQ(4, package::readPackageDirectory(file, &found, &entries));
  platform::fileClose(file);
  EXPECT_EQ(nullptr, package::findPackagedFile(entries, 4, "9-9.zip"));
  free(entries);
}
