// Builds that stop: a source that cannot be read, Stop build, values the installer would
// misread, output directories whose files must not be erased, a missing installer image
// or unicows.dll, and writes that fail at every step.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "platform/platform.h"
#include "tests/packaging/build_fixture.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace builder;

using namespace build_test;
using veld_test::readFile;
using veld_test::writeFile;

namespace {

const uint64_t kTime = 0x01d3000000000000ULL;

std::string valueMessage(const std::string& value) {
  return "The value \"" + value +
         "\" holds a comma or a line break, which the installer would read as the end of the field";
}

// One Feature whose one folder, src, holds `members`.
std::string mainFeature(const std::string& members, const std::string& name = "Main") {
  return "<installation-item name=\"" + name + "\" ><files><folder value=\"src\" >" + members +
         "</folder></files></installation-item>";
}

bool hasLine(const CapturingSink& sink, const std::string& text) {
  for (const SinkLine& line : sink.lines)
    if (line.text == text) return true;
  return false;
}

// Nothing of a Package was completed in the output directory.
void expectNoPackage(const std::string& outputDirectory, const std::string& singleExe) {
  for (const char* name : {"filelist.txt", "filelist.zip", "instinfo.txt"})
    EXPECT_FALSE(exists(outputDirectory + "\\" + name)) << name;
  EXPECT_FALSE(exists(singleExe));
}

}  // namespace

TEST_F(BuildFixture, UnreadableSourceEndsWithGetFileTimeError) {
  addSource("src\\present.txt", "here", kTime);
  ASSERT_EQ(
      0,
      load(mainFeature(R"(<file name="present.txt" destination="d" /><file name="missing.txt" destination="d" />)")));
  EXPECT_GT(0, build());
  EXPECT_EQ((SinkLine{"GetFileTime error " + projectPath("src\\missing.txt"), kColourRed}), sink.last());
  EXPECT_FALSE(hasLine(sink, "Done : success."));
  expectNoPackage(outputDirectory, singleExe);
}

#ifndef _WIN32
// Linux can hold two names that differ only in case; Windows holds one of them, and the
// zip engine would keep one entry for both file lines.
TEST_F(BuildFixture, NamesDifferingOnlyInCaseAreRefused) {
  addSource("src\\x_MARK.h", "upper", kTime);
  // Beside it, under a name the Windows path mapping would take for the first one.
  FILE* second = fopen((scratch.linuxPath("proj/src/x_mark.h")).c_str(), "w");
  ASSERT_TRUE(second);
  fputs("lower", second);
  fclose(second);
  ASSERT_EQ(0, load(mainFeature(R"(<file-set mask="*.h" destination="d" />)")));
  EXPECT_GT(0, build());
  EXPECT_EQ((SinkLine{"The files " + projectPath("src\\x_MARK.h") + " and " + projectPath("src\\x_mark.h") +
                          " differ only in case: on Windows they are one file",
                      kColourRed}),
            sink.last());
  expectNoPackage(outputDirectory, singleExe);
}
#endif

TEST_F(BuildFixture, StopBuildCompletesTheCurrentArchiveAndWritesNoList) {
  addSource("src\\one\\1.txt", "first archive's file", kTime);
  addSource("src\\two\\2.txt", "second archive's file", kTime);
  ASSERT_EQ(0, load(R"(<installation-item name="Main" >
    <files><folder value="src\one" ><file name="1.txt" destination="d" /></folder></files>
    <files><folder value="src\two" ><file name="2.txt" destination="d" /></folder></files>
    </installation-item>)"));
  int archives = 0;
  sink.onLine = [&](const SinkLine& line) {
    if (line.text.compare(0, 17, "Building zip file") == 0 && ++archives == 2) project.setStopRequested(true);
  };
  EXPECT_GT(0, build());
  ASSERT_LE(2u, sink.lines.size());
  EXPECT_EQ((SinkLine{"Building zip file 0-1.zip - (path=src\\two) ...", kColourGreen}),
            sink.lines[sink.lines.size() - 2]);
  EXPECT_EQ((SinkLine{"Cancel by user", kColourRed}), sink.last());

  const ArchiveContent first = readArchive(outputFile("0-0.zip"));
  EXPECT_EQ(0, first.tested);
  EXPECT_EQ(1u, first.files.size());
  EXPECT_EQ("first archive's file", first.files.at(entryNameOf(projectPath("src\\one\\1.txt"))));
  EXPECT_FALSE(exists(outputFile("0-1.zip")));
  expectNoPackage(outputDirectory, singleExe);
}

TEST_F(BuildFixture, ValuesWithACommaAreRefusedByName) {
  addSource("src\\a.txt", "a", kTime);
  addSource("src\\x,y.dll", "found by the group", kTime);
  struct Case {
    const char* what;
    std::string features;
    const char* value;
  } cases[] = {
      {"Feature name", mainFeature(R"(<file name="a.txt" destination="d" />)", "Main,1"), "Main,1"},
      {"file name found by a group", mainFeature(R"(<file-set mask="*.dll" destination="d" />)"), "x,y.dll"},
      {"destination", mainFeature(R"(<file name="a.txt" destination="&lt;InstallDir&gt;\a,b" />)"),
       "<InstallDir>\\a,b"},
      {"shortcut title", mainFeature(R"(<file name="a.txt" destination="d" shortcut-title="App, the tool" />)"),
       "App, the tool"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(0, load(c.features)) << c.what;
    EXPECT_GT(0, build()) << c.what;
    EXPECT_EQ((SinkLine{valueMessage(c.value), kColourRed}), sink.last()) << c.what;
    expectNoPackage(outputDirectory, singleExe);
  }
}

const char* const kRefusedExe =
    " would erase or take in a file the build reads (the project, the builder's own files, a source folder's "
    "files, the .zip files of the WEB files installation directory): nothing was erased or built";
const char* const kExeIsPackageFile =
    " is a file the build writes in the WEB files installation directory: nothing was erased or built";

class BuildOutputDirectory : public BuildFixture {
 protected:
  void SetUp() override {
    addSource("src\\app\\app.exe", "the program", kTime);
    addSource("src\\lib\\a.dll", "a library", kTime);
    ASSERT_EQ(0, load(fillIn(R"(<installation-item name="Main" >
      <files><folder value="src\app" ><file name="app.exe" destination="d" /></folder></files>
      <files><folder value="{lib}" ><file-set mask="*.dll" destination="d" recursive="1" /></folder></files>
      </installation-item>)",
                             "{lib}", projectPath("src\\lib"))));
    // Files that a wrong erase would take.
    platform::directoryCreate(scratch.path("out").c_str());
    platform::directoryCreate(outputDirectory.c_str());
    platform::directoryCreate(projectPath("src\\lib\\web").c_str());
    for (const std::string& path : {scratch.path("keep.txt"), projectPath("keep.txt"), outputFile("keep.txt"),
                                    projectPath("src\\lib\\web\\keep.txt")})
      ASSERT_TRUE(writeFile(path, "sentinel"));
  }
};

TEST_F(BuildOutputDirectory, UnsafeOutputIsRefusedBeforeAnythingIsErased) {
  const std::string isf = projectPath("project.isf");
  const std::string root = " is the root of a drive: nothing was erased or built";
  const std::string holds = ", which the build would erase: nothing was erased or built";
  const std::string inside = ", which a group takes with its sub-folders: nothing was erased or built";
  const std::string exeRefused = kRefusedExe;
  const std::string directory = "The WEB files installation directory ";
  struct Case {
    std::string what, output, exe, message;
  } cases[] = {
      {"empty", "", singleExe, "No WEB files installation directory: nothing was erased or built"},
      // Roots are refused by their name alone. Q: and the share exist neither on Linux
      // nor in the test prefix, so a failing refusal could not erase anything.
      {"root of a drive", "Q:\\", singleExe, directory + "Q:\\" + root},
      {"network share", "\\\\server\\share", singleExe, directory + "\\\\server\\share" + root},
      {"project directory", projectDirectory, singleExe, directory + projectDirectory + " holds " + isf + holds},
      {"project directory, relative", ".", singleExe, directory + projectDirectory + " holds " + isf + holds},
      {"parent of the project", scratch.path(), singleExe, directory + scratch.path() + " holds " + isf + holds},
      {"parent, relative", "..", singleExe, directory + scratch.path() + " holds " + isf + holds},
      {"source folder", projectPath("src\\app"), singleExe,
       directory + projectPath("src\\app") + " holds " + projectPath("src\\app") + holds},
      {"above a source folder", projectPath("src"), singleExe,
       directory + projectPath("src") + " holds " + projectPath("src\\app") + holds},
      {"inside a recursive group's folder", projectPath("src\\lib\\web"), singleExe,
       directory + projectPath("src\\lib\\web") + " lies inside " + projectPath("src\\lib") + inside},
      {"single exe is the project file", outputDirectory, isf, "The single EXE file " + isf + exeRefused},
      {"single exe is a zip of the output", outputDirectory, outputFile("Setup.Zip"),
       "The single EXE file " + outputFile("Setup.Zip") + exeRefused},
  };
  const std::vector<std::string> tree = veld_test::listTree(scratch.path());
  const std::string isfText = readFile(isf);
  for (const Case& c : cases) {
    settings.webFilesDirectory = c.output;
    settings.setupFileName = c.exe;
    EXPECT_GT(0, build()) << c.what;
    EXPECT_EQ((std::vector<SinkLine>{{c.message, kColourRed}}), sink.lines) << c.what;
    EXPECT_EQ(tree, veld_test::listTree(scratch.path())) << c.what;
    EXPECT_EQ(isfText, readFile(isf)) << c.what;
  }
}

// The single-exe file must not be a file of the Package it is made from, and it must
// have a name: both are refused before anything is erased, unless no single-exe file
// is written at all.
TEST_F(BuildOutputDirectory, SingleExeThatCannotBeWrittenIsRefusedFirst) {
  struct Case {
    std::string exe;
    int buildWhat;
    std::string message;  // empty: the build succeeds
  } cases[] = {
      {outputFile("instinfo.txt"), kBuildSingleExeAndWeb,
       "The single EXE file " + outputFile("instinfo.txt") + kExeIsPackageFile},
      {outputFile("SETUP.EXE"), kBuildOnlySingleExe, "The single EXE file " + outputFile("SETUP.EXE") + kExeIsPackageFile},
      {outputFile("filelist.txt"), kBuildSingleExeAndWeb,
       "The single EXE file " + outputFile("filelist.txt") + kExeIsPackageFile},
      {outputFile("0-0.zip"), kBuildSingleExeAndWeb, "The single EXE file " + outputFile("0-0.zip") + kRefusedExe},
      {"", kBuildSingleExeAndWeb, "No single EXE file name: nothing was erased or built"},
      {scratch.path("out") + "\\", kBuildOnlySingleExe, "No single EXE file name: nothing was erased or built"},
      {"", kBuildOnlyWeb, ""},
      {outputFile("instinfo.txt"), kBuildOnlyWeb, ""},
  };
  const std::vector<std::string> tree = veld_test::listTree(scratch.path());
  for (const Case& c : cases) {
    settings.setupFileName = c.exe;
    settings.buildWhat = c.buildWhat;
    if (c.message.empty()) {
      EXPECT_EQ(0, build()) << c.exe << ": " << sink.last();
      EXPECT_TRUE(exists(outputFile("instinfo.txt"))) << c.exe;
      continue;
    }
    EXPECT_GT(0, build()) << c.exe;
    EXPECT_EQ((std::vector<SinkLine>{{c.message, kColourRed}}), sink.lines) << c.exe;
    EXPECT_EQ(tree, veld_test::listTree(scratch.path())) << c.exe;
  }
}

#ifndef _WIN32
// An output directory or a single-exe folder that reaches a protected folder through a
// symbolic link is refused as the folder itself would be.
TEST_F(BuildOutputDirectory, LinksToProtectedFoldersAreRefusedLikeTheFolders) {
  ASSERT_EQ(0, platform::directoryCreate(scratch.path("links").c_str()));
  const struct {
    const char* name;
    const char* target;
  } links[] = {{"proj", "proj"}, {"src", "proj/src"}, {"prog", "prog"}, {"lib-web", "proj/src/lib/web"},
               {"web", "out/web"}};
  for (const auto& l : links)
    ASSERT_EQ(0, symlink(scratch.linuxPath(l.target).c_str(), scratch.linuxPath(std::string("links/") + l.name).c_str()));
  const auto linked = [&](const std::string& relative) { return scratch.path("links\\" + relative); };
  const std::string directory = "The WEB files installation directory ";
  const std::string holds = ", which the build would erase: nothing was erased or built";
  struct Case {
    std::string output, exe, message;
  } cases[] = {
      {linked("proj"), singleExe, directory + linked("proj") + " holds " + projectPath("project.isf") + holds},
      {linked("src\\app"), singleExe, directory + linked("src\\app") + " holds " + projectPath("src\\app") + holds},
      {linked("prog"), singleExe, directory + linked("prog") + " holds " + programDirectory + holds},
      {linked("lib-web"), singleExe,
       directory + linked("lib-web") + " lies inside " + projectPath("src\\lib") +
           ", which a group takes with its sub-folders: nothing was erased or built"},
      {outputDirectory, linked("proj\\project.isf"), "The single EXE file " + linked("proj\\project.isf") + kRefusedExe},
      {outputDirectory, linked("src\\app\\app.exe"), "The single EXE file " + linked("src\\app\\app.exe") + kRefusedExe},
      {outputDirectory, linked("src\\lib\\new.dll"), "The single EXE file " + linked("src\\lib\\new.dll") + kRefusedExe},
      {outputDirectory, linked("prog\\Other.exe"), "The single EXE file " + linked("prog\\Other.exe") + kRefusedExe},
      {outputDirectory, linked("web\\instinfo.txt"), "The single EXE file " + linked("web\\instinfo.txt") + kExeIsPackageFile},
  };
  const std::vector<std::string> tree = veld_test::listTree(scratch.path());
  for (const Case& c : cases) {
    settings.webFilesDirectory = c.output;
    settings.setupFileName = c.exe;
    EXPECT_GT(0, build()) << c.message;
    EXPECT_EQ((std::vector<SinkLine>{{c.message, kColourRed}}), sink.lines);
    EXPECT_EQ(tree, veld_test::listTree(scratch.path())) << c.message;
  }
}

// A sub-folder that a recursive group cannot read (here a name the ANSI code page cannot
// hold) stops the build with its path instead of leaving its files out.
TEST_F(BuildFixture, AFolderTheGroupCannotReadStopsTheBuild) {
  addSource("src\\a.dll", "a", kTime);
  ASSERT_EQ(0, mkdir(scratch.linuxPath("proj/src/\xe6\x97\xa5").c_str(), 0755));
  ASSERT_EQ(0, load(mainFeature(R"(<file-set mask="*.dll" destination="d" recursive="1" />)")));
  EXPECT_GT(0, build());
  EXPECT_EQ((SinkLine{"Can't read folder " + projectPath("src\\?"), kColourRed}), sink.last());
  EXPECT_FALSE(hasLine(sink, "Done : success."));
  expectNoPackage(outputDirectory, singleExe);
}
#endif

// A single-exe file beside the sources is refused only when the build would read it.
TEST_F(BuildOutputDirectory, SingleExeIsRefusedOnlyWhereTheBuildReadsIt) {
  struct Case {
    std::string exe;
    bool refused;
  } cases[] = {
      {projectPath("src\\app\\Setup.exe"), false},   // beside a single file, not it
      {projectPath("src\\app\\APP.EXE"), true},      // the single file, in another case
      {projectPath("src\\lib\\Setup.exe"), false},   // the group takes *.dll only
      {projectPath("src\\lib\\Setup.dll"), true},    // ... and this one
      {projectPath("src\\lib\\deep\\x.dll"), true},  // below the recursive group's folder
      {programDirectory + "\\Other.exe", true},      // the builder's own folder
  };
  platform::directoryCreate(projectPath("src\\lib\\deep").c_str());
  for (const Case& c : cases) {
    settings.setupFileName = c.exe;
    const int result = build();
    EXPECT_EQ(c.refused, result < 0) << c.exe << ": " << sink.last().text;
    if (c.refused)
      EXPECT_EQ("The single EXE file " + c.exe, sink.last().text.substr(0, 20 + c.exe.size())) << c.exe;
    else
      platform::fileDelete(c.exe.c_str());
  }
  EXPECT_EQ("the program", readFile(projectPath("src\\app\\app.exe")));
}

TEST_F(BuildOutputDirectory, NeighboursOfProtectedFoldersAreAccepted) {
  struct Case {
    std::string output, resolved;
  } cases[] = {
      {scratch.path("proj-out"), scratch.path("proj-out")},
      {projectPath("src\\lib-out"), projectPath("src\\lib-out")},
      {projectPath("src\\app\\web"), projectPath("src\\app\\web")},
      {"..\\relative", scratch.path("relative")},  // from the project's directory
  };
  for (const Case& c : cases) {
    settings.webFilesDirectory = c.output;
    EXPECT_EQ(0, build()) << c.output << ": " << sink.last();
    EXPECT_TRUE(exists(c.resolved + "\\instinfo.txt")) << c.output;
    EXPECT_EQ("the program", readFile(projectPath("src\\app\\app.exe")));
    EXPECT_EQ("sentinel", readFile(projectPath("keep.txt")));
  }
}

// The erase step deletes the single-exe file and every file of the output directory before
// anything else, so an output directory or single-exe name that is one of the files the
// build reads is refused: the builder's own installer image and unicows.dll, or a source.
TEST_F(BuildOutputDirectory, FilesTheBuildReadsAreNeverErased) {
  struct Case {
    const char* what;
    std::string output, exe, kept;
  } cases[] = {
      {"output is the program directory", programDirectory, singleExe, programDirectory + "\\setup.exe"},
      {"output is the program directory", programDirectory, singleExe, programDirectory + "\\unicows.dll"},
      {"single exe is the installer image", outputDirectory, programDirectory + "\\setup.exe",
       programDirectory + "\\setup.exe"},
      {"single exe is a source file", outputDirectory, projectPath("src\\app\\app.exe"),
       projectPath("src\\app\\app.exe")},
  };
  for (const Case& c : cases) {
    const std::string before = readFile(c.kept);
    settings.webFilesDirectory = c.output;
    settings.setupFileName = c.exe;
    EXPECT_GT(0, build()) << c.what;
    EXPECT_TRUE(before == readFile(c.kept)) << c.what << ": " << c.kept << " was erased or changed";
    // Put back what a failing build took, for the next case.
    writeFile(programDirectory + "\\setup.exe", installerImage());
    writeFile(programDirectory + "\\unicows.dll", kUnicowsBytes);
    writeFile(projectPath("src\\app\\app.exe"), "the program");
  }
}

#ifdef _WIN32
// The window stores the output directory without its trailing backslash, so "C:\" arrives
// as "C:", which names the current directory of drive C:; it is still the root. Under
// Wine the test runs on C: with a scratch directory as the current one, so a failure only
// touches the scratch directory.
TEST_F(BuildFixture, DriveRootIsRefusedWhateverTheCurrentDirectory) {
  if (scratch.path().compare(0, 2, "C:") != 0) GTEST_SKIP() << "the scratch directory is not on C:";
  const std::string current = scratch.path("current");
  platform::directoryCreate(current.c_str());
  ASSERT_TRUE(writeFile(current + "\\keep.txt", "sentinel"));
  addSource("src\\a.txt", "a", kTime);
  ASSERT_EQ(0, load(mainFeature(R"(<file name="a.txt" destination="d" />)")));
  veld_test::CurrentDirectory inside(current);
  settings.webFilesDirectory = "C:\\";
  EXPECT_GT(0, build());
  EXPECT_EQ((std::vector<SinkLine>{
                {"The WEB files installation directory C:\\ is the root of a drive: nothing was erased or built",
                 kColourRed}}),
            sink.lines);
  EXPECT_EQ("sentinel", readFile(current + "\\keep.txt"));
}
#endif

TEST_F(BuildFixture, MissingInstallerImageStopsBeforeAnyArchive) {
  addSource("src\\a.txt", "a", kTime);
  ASSERT_EQ(0, load(mainFeature(R"(<file name="a.txt" destination="d" />)")));
  const std::string image = programDirectory + "\\setup.exe";
  ASSERT_EQ(0, platform::fileDelete(image.c_str()));
  EXPECT_GT(0, build());
  EXPECT_EQ((SinkLine{"Can't open file " + image, kColourRed}), sink.last());
  EXPECT_TRUE(fileNamesMatching(outputFile("*.zip")).empty());
  expectNoPackage(outputDirectory, singleExe);
}

TEST_F(BuildFixture, MissingUnicowsLeavesFileListAloneInItsArchive) {
  addSource("src\\a.txt", "a", kTime);
  ASSERT_EQ(0, load(mainFeature(R"(<file name="a.txt" destination="d" />)")));
  ASSERT_EQ(0, platform::fileDelete((programDirectory + "\\unicows.dll").c_str()));
  EXPECT_EQ(0, build()) << sink.last();
  const ArchiveContent list = readArchive(outputFile("filelist.zip"));
  EXPECT_EQ(0, list.tested);
  ASSERT_EQ(1u, list.files.size());
  EXPECT_EQ(entryNameOf(outputFile("filelist.txt")), list.files.begin()->first);
  EXPECT_EQ(3u, fileListLines().size());
  EXPECT_TRUE(exists(singleExe));
}

// Every write of the build fails in turn: each run ends with a red message, and neither a
// header nor a single-exe installer is left that would pass for a complete one.
TEST_F(BuildFixture, FailedWritesLeaveNoHeaderAndNoSingleExe) {
  addSource("src\\a.txt", std::string(5000, 'a'), kTime);
  addSource("src\\b.txt", "b", kTime);
  ASSERT_EQ(0, load(mainFeature(R"(<file name="a.txt" destination="d" /><file name="b.txt" destination="d" />)")));
  int result = -1, writes = 0;
  for (; writes < 500 && result != 0; ++writes) {
    platform::faultFailWrites(writes, platform::kErrDiskFull);
    result = builder().buildPackage();
    platform::faultReset();
    if (result == 0) break;
    EXPECT_EQ(kColourRed, sink.last().colour) << writes << ": " << sink.last();
    EXPECT_FALSE(hasLine(sink, "Done : success.")) << writes;
    EXPECT_FALSE(exists(outputFile("instinfo.txt"))) << writes;
    EXPECT_FALSE(exists(outputFile("filelist.txt"))) << writes;
  }
  ASSERT_EQ(0, result) << "no run succeeded";
  // At least setup.exe, the archive, filelist.txt, filelist.zip and instinfo.txt failed.
  EXPECT_LE(5, writes);
  // The first write of the build is the web setup.exe; a failed one is not left behind.
  platform::faultFailWrites(0, platform::kErrDiskFull);
  EXPECT_GT(0, builder().buildPackage());
  platform::faultReset();
  EXPECT_EQ((SinkLine{"Can't write file " + outputFile("setup.exe"), kColourRed}), sink.last());
  EXPECT_FALSE(exists(outputFile("setup.exe")));

  // The single-exe step of the same build, after a complete package.
  PackageBuild& build = builder();
  ASSERT_EQ(0, build.buildPackage()) << sink.last();
  result = -1;
  for (writes = 0; writes < 50 && result != 0; ++writes) {
    platform::faultFailWrites(writes, platform::kErrDiskFull);
    result = build.buildSingleExe();
    platform::faultReset();
    if (result == 0) break;
    EXPECT_EQ((SinkLine{"Can't write file " + singleExe, kColourRed}), sink.last()) << writes;
    EXPECT_FALSE(exists(singleExe)) << writes;
  }
  EXPECT_EQ(0, result);
  EXPECT_TRUE(exists(singleExe));
}

#ifdef _WIN32
TEST_F(BuildFixture, SourceHeldOpenWithoutSharingEndsWithGetFileTimeError) {
  addSource("src\\a.txt", "a", kTime);
  addSource("src\\locked.txt", "in use", kTime);
  ASSERT_EQ(0, load(mainFeature(R"(<file name="a.txt" destination="d" /><file name="locked.txt" destination="d" />)")));
  platform::File* held = nullptr;
  ASSERT_EQ(
      0, platform::fileOpen(projectPath("src\\locked.txt").c_str(), platform::kOpenRead, platform::kShareNone, &held));
  const int result = build();
  platform::fileClose(held);
  EXPECT_GT(0, result);
  EXPECT_EQ((SinkLine{"GetFileTime error " + projectPath("src\\locked.txt"), kColourRed}), sink.last());
  expectNoPackage(outputDirectory, singleExe);
}
#endif
