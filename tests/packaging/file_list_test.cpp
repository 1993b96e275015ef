// The package build of a project with nested Features, single files with shortcuts and
// launches, recursive and flat groups, language conditions and OS masks: the lines of
// filelist.txt, the header, the messages, and the archives read back.
#include <stdio.h>
#ifndef _WIN32
#include <unistd.h>
#endif
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "package/package_format.h"
#include "platform/platform.h"
#include "tests/packaging/build_fixture.h"

using namespace builder;

using namespace build_test;

namespace {

// Write times (UTC) of the sources, each one different.
const uint64_t kTimeApp = 0x01d2345612345600ULL;
const uint64_t kTimeReadme = 0x01d1000000abcd00ULL;
const uint64_t kTimeA = 0x01c9876543210000ULL;
const uint64_t kTimeC = 0x01cabcdef0000000ULL;
const uint64_t kTimeX = 0x01d5555555555500ULL;
const uint64_t kTimeY = 0x01d6000011110000ULL;
const uint64_t kTimeManual = 0x01d7000022220000ULL;
const uint64_t kTimeManuel = 0x01d8000033330000ULL;
const uint64_t kTimeOther = 0x01d9000044440000ULL;

// A packaged file: its source below the project directory and the fields of its line
// before and after the size and time.
struct Packaged {
  const char* source;
  const char* fileSetDestination;
  const char* head;
  const char* tail;
  const char* bytes;
  uint64_t time;
};

// In the order of filelist.txt. The group of src\lib takes its sub-folders first, depth
// first, and its file index runs on across them; .svn is not walked; b.txt does not match.
const Packaged kPackaged[] = {
    {"src\\app\\app.exe", "<InstallDir>", "0,0,0,<InstallDir>,app.exe", ",,1,App,Veld,Tools,1,1,6,1,/first,1,/bye,",
     "MZ the application", kTimeApp},
    {"src\\app\\readme.txt", "<InstallDir>\\doc", "0,0,1,<InstallDir>\\doc,readme.txt", ",,0,,,,0,0,1,0,,0,,",
     "Read me first.\r\n", kTimeReadme},
    {"src\\lib\\sub\\deeper\\y.dll", "<InstallDir>\\lib", "0,1,0,<InstallDir>\\lib\\sub\\deeper,y.dll",
     ",[5][4],1,,,,0,0,2,0,,0,,", "y library, deepest", kTimeY},
    {"src\\lib\\sub\\x.dll", "<InstallDir>\\lib", "0,1,1,<InstallDir>\\lib\\sub,x.dll", ",[5][4],1,,,,0,0,2,0,,0,,",
     "x library in sub", kTimeX},
    {"src\\lib\\a.dll", "<InstallDir>\\lib", "0,1,2,<InstallDir>\\lib,a.dll", ",[5][4],1,,,,0,0,2,0,,0,,", "a library",
     kTimeA},
    {"src\\lib\\c.DLL", "<InstallDir>\\lib", "0,1,3,<InstallDir>\\lib,c.DLL", ",[5][4],1,,,,0,0,2,0,,0,,",
     "c library, upper-case", kTimeC},
    {"src\\docs\\en\\manual.txt", "<InstallDir>\\doc", "1,0,0,<InstallDir>\\doc,manual.txt", ",[1],0,,,,0,0,1,0,,0,,",
     "The manual.", kTimeManual},
    {"src\\docs\\fr\\manuel.txt", "<InstallDir>\\doc", "1,1,0,<InstallDir>\\doc,manuel.txt",
     ",[5][12],0,,,,0,0,1,0,,0,,", "Le manuel.", kTimeManuel},
    {"src\\lib\\a.dll", "<InstallDir>\\tools", "3,0,0,<InstallDir>\\tools,a.dll", ",,0,,,,0,0,1,0,,0,,", "a library",
     kTimeA},
    {"src\\lib\\c.DLL", "<InstallDir>\\tools", "3,0,1,<InstallDir>\\tools,c.DLL", ",,0,,,,0,0,1,0,,0,,",
     "c library, upper-case", kTimeC},
};

class BuildScenario : public BuildFixture {
 protected:
  void SetUp() override {
    for (const Packaged& p : kPackaged) addSource(p.source, p.bytes, p.time);
    addSource("src\\lib\\b.txt", "not a library", kTimeOther);
    addSource("src\\lib\\.svn\\z.dll", "version control", kTimeOther);
    addSource("src\\empty\\notes.txt", "no library here", kTimeOther);
    ASSERT_EQ(0, load(features()));
  }

  std::string libFolder() const { return projectPath("src\\lib"); }

  // Main (A) with its sub-features Docs (A1) and Extras (A2, no files), then Tools (B),
  // whose first folder yields nothing.
  std::string features() const {
    return fillIn(R"(
<installation-item name="Main" description="" flags="3" rebootifinstalled="1" >
  <files>
    <folder value="src\app" expanded="0" >
      <file name="app.exe" destination="&lt;InstallDir&gt;" shortcut-title="App" shortcut-menu="1"
            shortcut-desktop="1" shortcut-dir1="Veld" shortcut-dir2="Tools" launch="1" arg="/first"
            launchuninst="1" arguninst="/bye" os="6" delres="1" attributes="97" />
      <file name="readme.txt" destination="&lt;InstallDir&gt;/doc" />
    </folder>
  </files>
  <files>
    <folder value="{lib}" >
      <file-set flat="0" dynamic="1" destination="&lt;InstallDir&gt;\lib" mask="*.dll" recursive="1" os="2" delres="1" >
        <condition>
          <advanced-condition operator="Equals" value1="&lt;LanguageID&gt;" value2="5" />
          <advanced-condition operator="Equals" value1="&lt;LanguageID&gt;" value2="4" />
        </condition>
      </file-set>
    </folder>
  </files>
  <installation-item name="Docs" flags="2" rebootifuninstalled="1" >
    <files>
      <folder value="\src\docs\en" >
        <file name="manual.txt" destination="&lt;InstallDir&gt;\doc" >
          <condition><advanced-condition value2="1" /></condition>
        </file>
      </folder>
    </files>
    <files>
      <folder value="src/docs/fr" >
        <file name="manuel.txt" destination="&lt;InstallDir&gt;\doc" >
          <condition><advanced-condition value2="5" /></condition>
          <condition><advanced-condition value2="12" /></condition>
        </file>
      </folder>
    </files>
  </installation-item>
  <installation-item name="Extras" />
</installation-item>
<installation-item name="Tools" flags="0" rebootifinstalled="1" rebootifuninstalled="1" >
  <files>
    <folder value="src\empty" >
      <file-set mask="*.dll" destination="&lt;InstallDir&gt;" recursive="1" />
    </folder>
  </files>
  <files>
    <folder value="src\lib" >
      <file-set mask="*.DLL" destination="&lt;InstallDir&gt;\tools" recursive="0" />
    </folder>
  </files>
</installation-item>)",
                  "{lib}", libFolder());
  }

  std::string fileLine(const Packaged& p) const {
    return std::string(p.head) + "," + std::to_string(strlen(p.bytes)) + "," + localTimeText(p.time) + p.tail;
  }

  // "$feature,archive,size,time" of an archive as it lies in the output directory.
  std::string fileSetLine(unsigned feature, unsigned archive) const {
    const std::string name = std::to_string(feature) + "-" + std::to_string(archive) + ".zip";
    uint64_t size = 0;
    platform::FileTime utc = {0, 0};
    EXPECT_EQ(0, platform::fileInfo(outputFile(name).c_str(), &size, &utc, nullptr)) << name;
    return "$" + std::to_string(feature) + "," + std::to_string(archive) + "," + std::to_string(size) + "," +
           localTimeText((static_cast<uint64_t>(utc.high) << 32) | utc.low);
  }
};

}  // namespace

TEST_F(BuildScenario, FileListHoldsEveryLineInPreOrder) {
  ASSERT_EQ(0, build()) << sink.last();
  const std::vector<std::string> expected = {
      "#0,Main,3,-1,1",
      fileLine(kPackaged[0]),
      fileLine(kPackaged[1]),
      fileSetLine(0, 0),
      fileLine(kPackaged[2]),
      fileLine(kPackaged[3]),
      fileLine(kPackaged[4]),
      fileLine(kPackaged[5]),
      fileSetLine(0, 1),
      "#1,Docs,2,0,2",
      fileLine(kPackaged[6]),
      fileSetLine(1, 0),
      fileLine(kPackaged[7]),
      fileSetLine(1, 1),
      "#2,Extras,,0,0",
      "#3,Tools,0,-1,3",
      fileLine(kPackaged[8]),
      fileLine(kPackaged[9]),
      fileSetLine(3, 0),
  };
  const std::vector<std::string> lines = fileListLines();
  ASSERT_EQ(expected.size(), lines.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], lines[i]) << "line " << i;

  // The installer's reader takes every line as its kind.
  for (const std::string& text : lines) {
    const package::Slice line = {text.data(), text.size()};
    package::FeatureLine feature;
    package::FileLine file;
    package::FileSetLine fileSet;
    switch (package::lineKind(line)) {
      case package::kFeatureLine:
        EXPECT_TRUE(package::readFeatureLine(line, &feature)) << text;
        break;
      case package::kFileLine:
        EXPECT_TRUE(package::readFileLine(line, &file)) << text;
        break;
      case package::kFileSetLine:
        EXPECT_TRUE(package::readFileSetLine(line, &fileSet)) << text;
        break;
    }
  }
  // The build's own work file is gone; the archives of the Package are there.
  EXPECT_FALSE(exists(outputFile("filelist.txt")));
  EXPECT_EQ((std::vector<std::string>{"0-0.zip", "0-1.zip", "1-0.zip", "1-1.zip", "3-0.zip", "filelist.zip",
                                      "instinfo.txt", "setup.exe"}),
            veld_test::listTree(outputDirectory));
}

TEST_F(BuildScenario, MessagesNameEachStepInItsColour) {
  ASSERT_EQ(0, build()) << sink.last();
  std::vector<SinkLine> expected = {
      {"Erasing old files...", kColourBlue},
      {"Building setup.exe...", kColourBlue},
      {"Starting the build of zip files...", kColourBlue},
      {"Processing feature 0 - Main - parent=-1...", kColourGreen},
      {"Building zip file 0-0.zip - (path=src\\app) ...", kColourGreen},
      {"Building zip file 0-1.zip - (path=" + libFolder() + ") ...", kColourGreen},
      {"Processing feature 1 - Docs - parent=0...", kColourGreen},
      {"Building zip file 1-0.zip - (path=\\src\\docs\\en) ...", kColourGreen},
      {"Building zip file 1-1.zip - (path=src\\docs\\fr) ...", kColourGreen},
      {"Processing feature 2 - Extras - parent=0...", kColourGreen},
      {"Processing feature 3 - Tools - parent=-1...", kColourGreen},
      // A folder without files takes no archive index: the next one is 3-0.zip again.
      {"Building zip file 3-0.zip - (path=src\\empty) ...", kColourGreen},
      {"Warning : no file", kColourOlive},
      {"Building zip file 3-0.zip - (path=src\\lib) ...", kColourGreen},
      {"Building files list...", kColourGreen},
      {"Building installation file information...", kColourGreen},
      {"Done : success.", kColourBlue},
      {"Starting the build of single EXE file " + singleExe + "...", kColourBlue},
  };
  for (const std::string& name : fileNamesMatching(outputFile("*.ZIP")))
    expected.push_back({"Adding file " + outputFile(name) + " to exe file...", kColourGreen});
  expected.push_back({"Adding file " + outputFile("instinfo.txt") + " to exe file...", kColourGreen});
  expected.push_back({"Done : success.", kColourBlue});
  EXPECT_EQ(expected, sink.lines);
  EXPECT_TRUE(view.errors.empty());
}

TEST_F(BuildScenario, HeaderNamesFileListZipAndTheExcludedLanguages) {
  struct Case {
    const char* disable;  // as the ISF file stores the disabled rows
    const char* mask;     // field 8 of the header
  } cases[] = {{"0", "0"}, {"2", "2"}, {"129", "129"}};
  for (const Case& c : cases) {
    disabledLanguages = c.disable;
    ASSERT_EQ(0, load(features()));
    ASSERT_EQ(0, builder().buildPackage()) << sink.last();
    uint64_t size = 0;
    platform::FileTime utc = {0, 0};
    ASSERT_EQ(0, platform::fileInfo(outputFile("filelist.zip").c_str(), &size, &utc, nullptr));
    const std::string expected = "VELDSETUP,App,1.0,Co,<ProgramFiles>\\App," + std::to_string(size) + "," +
                                 localTimeText((static_cast<uint64_t>(utc.high) << 32) | utc.low) + "," + c.mask +
                                 ",00000000,\r\n";
    const std::string header = veld_test::readFile(outputFile("instinfo.txt"));
    EXPECT_EQ(expected, header) << c.disable;
    package::Header read;
    EXPECT_EQ(0, package::readHeader(header.data(), header.size(), &read)) << c.disable;
  }
  // The window's disabled marks count, not what the file said: only French (row 1).
  settings.disabledLanguages.assign(project.languages().size(), false);
  settings.disabledLanguages[1] = true;
  ASSERT_EQ(0, builder().buildPackage()) << sink.last();
  package::Header read;
  const std::string header = veld_test::readFile(outputFile("instinfo.txt"));
  ASSERT_EQ(0, package::readHeader(header.data(), header.size(), &read));
  EXPECT_EQ(2u, read.excludedLanguages);
}

TEST_F(BuildScenario, EveryPackagedFileComesBackFromItsArchive) {
  ASSERT_EQ(0, build()) << sink.last();
  const std::vector<std::string> lines = fileListLines();

  // Every archive a file-set line names is there, with that size, and is sound.
  std::map<std::string, ArchiveContent> archives;
  std::map<std::string, size_t> fileLines;
  for (const std::string& text : lines) {
    const package::Slice line = {text.data(), text.size()};
    if (package::lineKind(line) == package::kFileSetLine) {
      package::FileSetLine set;
      ASSERT_TRUE(package::readFileSetLine(line, &set));
      const std::string name = std::to_string(set.feature) + "-" + std::to_string(set.archive) + ".zip";
      uint64_t size = 0;
      ASSERT_EQ(0, platform::fileInfo(outputFile(name).c_str(), &size, nullptr, nullptr)) << name;
      EXPECT_EQ(size, set.size) << name;
      archives[name] = readArchive(outputFile(name));
      EXPECT_EQ(0, archives[name].tested) << name;
      EXPECT_EQ(0, archives[name].code) << name;
    } else if (package::lineKind(line) == package::kFileLine) {
      package::FileLine file;
      ASSERT_TRUE(package::readFileLine(line, &file));
      ++fileLines[std::to_string(file.feature) + "-" + std::to_string(file.archive) + ".zip"];
    }
  }
  ASSERT_EQ(5u, archives.size());

  // Each file line finds its entry by the end of the name, as the installer looks for
  // it: the sub-folder the group added to the FileSet's destination, and the file name.
  for (const Packaged& p : kPackaged) {
    const std::string text = fileLine(p);
    package::FileLine file;
    ASSERT_TRUE(package::readFileLine(package::Slice{text.data(), text.size()}, &file));
    const std::string archive = std::to_string(file.feature) + "-" + std::to_string(file.archive) + ".zip";
    const std::string destination(file.destination.data, file.destination.size);
    const std::string wanted = entryNameOf("X:" + destination.substr(strlen(p.fileSetDestination)) + "\\" +
                                           std::string(file.name.data, file.name.size));
    const std::string entry = entryNameOf(projectPath(p.source));
    ASSERT_EQ(1u, archives[archive].files.count(entry)) << archive << " lacks " << entry;
    ASSERT_LT(wanted.size(), entry.size());
    EXPECT_EQ("/" + wanted, entry.substr(entry.size() - wanted.size() - 1)) << archive;
    EXPECT_EQ(p.bytes, archives[archive].files[entry]) << entry;
  }
  // Nothing else: as many entries as file lines in each archive.
  for (const auto& archive : archives)
    EXPECT_EQ(fileLines[archive.first], archive.second.files.size()) << archive.first;

  // filelist.zip holds filelist.txt and unicows.dll, nothing more.
  const ArchiveContent list = readArchive(outputFile("filelist.zip"));
  EXPECT_EQ(0, list.tested);
  ASSERT_EQ(2u, list.files.size());
  EXPECT_EQ(std::string(kUnicowsBytes), list.files.at(entryNameOf(programDirectory + "\\unicows.dll")));
  EXPECT_EQ(1u, list.files.count(entryNameOf(outputFile("filelist.txt"))));
}

// Sub-features are numbered after their parent's own archives, wherever they stand among
// its files; a Feature with sub-features and no files still has its line.
TEST_F(BuildFixture, SubFeaturesFollowTheirParentsArchives) {
  addSource("src\\a.txt", "A", kTimeA);
  addSource("src\\b.txt", "BB", kTimeC);
  ASSERT_EQ(0, load(R"(
<installation-item name="A" flags="2" >
  <installation-item name="A1" >
    <files><folder value="src"><file name="b.txt" destination="x" /></folder></files>
  </installation-item>
  <files><folder value="src"><file name="a.txt" destination="y" /></folder></files>
</installation-item>
<installation-item name="B" >
  <installation-item name="B1" >
    <files><folder value="src"><file name="a.txt" destination="z" /></folder></files>
  </installation-item>
</installation-item>)"));
  ASSERT_EQ(0, builder().buildPackage()) << sink.last();
  const std::vector<std::string> lines = fileListLines();
  ASSERT_EQ(10u, lines.size());
  const std::vector<std::string> kinds = {"#0,A,2,-1,0",   "0,0,0,y,a.txt", "$0,0,",      "#1,A1,,0,0",
                                          "1,0,0,x,b.txt", "$1,0,",         "#2,B,,-1,0", "#3,B1,,2,0",
                                          "3,0,0,z,a.txt", "$3,0,"};
  for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(kinds[i], lines[i].substr(0, kinds[i].size())) << lines[i];
}

// A Feature without a name ends the list of its level, as the feature list shows it;
// the build says how many Features that leaves out.
TEST_F(BuildFixture, FeaturesAfterANamelessOneAreLeftOutWithAWarning) {
  addSource("src\\a.txt", "A", kTimeA);
  ASSERT_EQ(0, load(R"(
<installation-item name="A" >
  <files><folder value="src"><file name="a.txt" destination="x" /></folder></files>
  <installation-item name="A1" />
  <installation-item flags="2" ><installation-item name="A2a" /></installation-item>
  <installation-item name="A3" />
</installation-item>
<installation-item name="B" />)"));
  ASSERT_EQ(0, builder().buildPackage()) << sink.last();
  EXPECT_EQ(1u, std::count(sink.lines.begin(), sink.lines.end(),
                           SinkLine{"Warning : a Feature without a name ends the list of Features: 3 Feature(s) "
                                    "from it on are left out",
                                    kColourOlive}));
  const std::vector<std::string> lines = fileListLines();
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ("#1,A1,,0,0", lines[3]);
  EXPECT_EQ("#2,B,,-1,0", lines[4]);
}

#ifndef _WIN32
// A folder link that leads back up a recursive group's tree is not followed: each file
// is packed once.
TEST_F(BuildFixture, ALinkBackUpTheGroupsTreeIsNotFollowed) {
  addSource("src\\a.dll", "A", kTimeA);
  addSource("src\\sub\\x.dll", "X", kTimeX);
  ASSERT_EQ(0, symlink("..", scratch.linuxPath("proj/src/sub/back").c_str()));
  ASSERT_EQ(0, load(R"(<installation-item name="Main" ><files><folder value="src" >
    <file-set mask="*.dll" destination="d" recursive="1" /></folder></files></installation-item>)"));
  ASSERT_EQ(0, builder().buildPackage()) << sink.last();
  const std::vector<std::string> lines = fileListLines();
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ("0,0,0,d\\sub,x.dll,", lines[1].substr(0, 18));
  EXPECT_EQ("0,0,1,d,a.dll,", lines[2].substr(0, 14));
  EXPECT_EQ(2u, readArchive(outputFile("0-0.zip")).files.size());
}
#endif

// The file list records each file's exact time, and the installer counts an installed
// file older than that by a millisecond as one to update. Archives keep times to two
// seconds: rounded up, so that no extracted file is older than its source.
TEST_F(BuildFixture, ExtractedFilesAreNeverOlderThanTheFileList) {
  const uint64_t kNoon = 132355728000000000ULL;  // 2020-06-01 12:00:00 UTC
  const uint64_t kSecond = 10000000, kMillisecond = 10000;
  const struct {
    const char* name;
    uint64_t utc;
  } sources[] = {
      {"odd-half.txt", kNoon + kSecond + kSecond / 2},  // 12:00:01.5
      {"odd.txt", kNoon + 3 * kSecond},
      {"tick.txt", kNoon + 4 * kSecond + 1},           // a tick past an even second
      {"minute.txt", kNoon + 60 * kSecond - 1},        // into the next minute
      {"even.txt", kNoon + 6 * kSecond},
  };
  for (const auto& s : sources) addSource(std::string("src\\") + s.name, s.name, s.utc);
  ASSERT_EQ(0, load(R"(
<installation-item name="A" flags="1" >
  <files><folder value="src"><file-set mask="*.txt" destination="d" recursive="0" /></folder></files>
</installation-item>)"));
  ASSERT_EQ(0, builder().buildPackage()) << sink.last();
  std::map<std::string, ArchiveContent> archives;
  size_t checked = 0;
  for (const std::string& text : fileListLines()) {
    package::FileLine file;
    if (!package::readFileLine(package::Slice{text.data(), text.size()}, &file)) continue;
    const std::string archive = std::to_string(file.feature) + "-" + std::to_string(file.archive) + ".zip";
    if (!archives.count(archive)) archives[archive] = readArchive(outputFile(archive));
    ASSERT_EQ(0, archives[archive].code) << archive;
    const std::string name(file.name.data, file.name.size);
    const std::string entry = entryNameOf(projectPath("src\\" + name));
    ASSERT_EQ(1u, archives[archive].times.count(entry)) << entry;
    const platform::FileTime installed = platform::toLocalFileTime(archives[archive].times[entry]);
    const int64_t newer = static_cast<int64_t>((uint64_t{installed.high} << 32 | installed.low) -
                                               (uint64_t{file.time.high} << 32 | file.time.low));
    EXPECT_GE(newer / static_cast<int64_t>(kMillisecond), 0) << name << " is older than its source";
    EXPECT_LT(newer, static_cast<int64_t>(2 * kSecond)) << name;
    ++checked;
  }
  EXPECT_EQ(5u, checked);
}
