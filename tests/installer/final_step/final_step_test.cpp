// The last step of an installation and of an uninstall, in real temporary folders,
// with a fake for the shell, the processes and the registry.
#include <gtest/gtest.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "installer/core/command_line.h"
#include "installer/core/final_step.h"
#include "installer/core/installed_copy.h"
#include "installer/core/uninstall_entry.h"
#include "platform/faults.h"
#include "platform/platform.h"
#include "strings/texts.h"
#include "tests/support/temp_directory.h"

namespace installer {
namespace {

using veld_test::listTree;
using veld_test::readFile;
using veld_test::TempDirectory;
using veld_test::writeFile;

// Links are text files holding their target, so that the tests see them on the disk.
class FakeSystem : public FinalStepSystem {
 public:
  std::string programs, desktop;
  // Each link, launch, key or aside call adds one line here, so a test can compare the order of
  // the final step's actions; shellFolder, protectedFolders and otherForms add none.
  std::vector<std::string> events;
  // Maps an uninstall key name to the values last written for it; deleting erases the entry, so an
  // empty map after an uninstall shows that the key went.
  std::map<std::string, std::vector<RegistryValue>> keys;
  // Returned as protectedFolders; only the test of a protected folder fills it.
  std::vector<std::string> guarded;

  // Any value other than kProgramsFolder gets the desktop folder.
  std::string shellFolder(ShellFolder which) override { return which == kProgramsFolder ? programs : desktop; }
  bool makeShortcut(const std::string& linkPath, const std::string& target) override {
    events.push_back("link " + linkPath);
    // The target becomes the file's content, so readFile on a link gives back its target, as the
    // check of Demo.lnk does.
    return writeFile(linkPath, target);
  }
  bool launchAndWait(const std::string& program, const std::string& commandLine) override {
    events.push_back("launch " + program + " | " + commandLine);
    // Starts nothing and always reports success; the event keeps the program and its command line
    // apart, split by " | ".
    return true;
  }
  bool writeUninstallKey(const std::string& keyName, const std::vector<RegistryValue>& values) override {
    events.push_back("key " + keyName);
    // A second write under the same name replaces the earlier values.
    keys[keyName] = values;
    return true;
  }
  void deleteUninstallKey(const std::string& keyName) override {
    events.push_back("delete key " + keyName);
    keys.erase(keyName);
  }
  // The move is a removal here: the test sees the folder walk that follows.
  bool moveAsideUntilRestart(const std::string& path) override {
    events.push_back("aside " + path);
    // Succeeds only when directoryRemove returns 0, which is why the test of a copy that cannot be
    // deleted stands a folder in for it.
    return platform::directoryRemove(path.c_str()) == 0;
  }
  std::vector<std::string> protectedFolders() override { return guarded; }
  // No path has other forms here, so a protected folder is matched by the code under test alone.
  std::vector<std::string> otherForms(const std::string&) override { return {}; }
};

// Deterministic bytes that differ with the seed, so an image and a package made with seeds 1 and 2
// can be told apart. For seed 1: i=0 gives 7, i=1 gives 131+7=138, and the (i >> 9) term shifts
// the pattern by one every 512 bytes (i=512 gives 67080 & 0xff = 8).
std::string patterned(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 9)) & 0xff);
  return bytes;
}

package::DirectoryEntry entry(const char* name, uint32_t offset, uint32_t size) {
  package::DirectoryEntry e = {};
  strcpy(e.name, name);
  e.offset = offset;
  e.size = size;
  return e;
}

// The target defaults to an application path; only the created links of these tests read it.
ShortcutRequest shortcut(const char* title, const char* first, const char* second, bool menu, bool desktop,
                         bool create, const std::string& target = "C:\\App\\app.exe") {
  ShortcutRequest s;
  s.target = target;
  s.title = title;
  s.firstFolder = first;
  s.secondFolder = second;
  s.programMenu = menu;
  s.desktop = desktop;
  s.create = create;
  return s;
}

class FinalStep : public ::testing::Test {
 protected:
  // Creates the programs, desktop and App folders in the temporary folder and points the fake and
  // the run state at them; setup.exe is not created here, each test writes its own.
  FinalStep() {
    texts::setLanguage(texts::kEnglish);  // the messages below are the English ones
    platform::directoryCreate(temp.path("programs").c_str());
    platform::directoryCreate(temp.path("desktop").c_str());
    platform::directoryCreate(temp.path("App").c_str());
    system.programs = temp.path("programs");
    system.desktop = temp.path("desktop");
    state.ownPath = temp.path("setup.exe");
    state.product = "Demo";
    state.version = "2.1";
    state.company = "Veld Works";
    state.installDirectory = temp.path("App");
    state.programFilesFolder = "C:\\Program Files";
  }
  // Clears any injected read or write failure so that it cannot reach the next test.
  ~FinalStep() override { platform::faultReset(); }

 public:  // for the tables' lambdas
  // A path inside the installation folder, App.
  std::string installed(const char* name) { return temp.path(std::string("App\\") + name); }

  TempDirectory temp;
  FakeSystem system;
  RunState state;
  InstallQueues queues;
  InstallChoices choices;
};

TEST_F(FinalStep, TheInstalledCopyIsTheImageWithoutThePackage) {
  // 200003 bytes: the copy is expected to end exactly where the package begins, at offset 200003.
  const std::string image = patterned(200003, 1);  // more than one piece, not a whole number of them
  const std::string package = patterned(150000, 2);
  const struct {
    const char* name;
    bool embedded;
    std::vector<package::DirectoryEntry> directory;
    std::string expected;
  } cases[] = {
      {"no package", false, {}, image + package},
      {"appended", true, {entry("instinfo.txt", 200003, 100), entry("1-1.zip", 200103, 149900)}, image},
      {"directory not in file order", true, {entry("1-1.zip", 200103, 149900), entry("instinfo.txt", 200003, 100)},
       image},
  };
  // The own file is image then package, 350003 bytes; for the embedded cases the earliest
  // directory offset, 200003, marks the end of the image whichever entry comes first.
  ASSERT_TRUE(writeFile(state.ownPath, image + package));
  for (const auto& c : cases) {
    // The same state is reused for each case; each run writes veldsetup.exe again, so a case sees
    // only its own copy.
    state.embedded = c.embedded;
    state.directory = c.directory;
    EXPECT_EQ(0, finishInstallation(state, queues, choices, system)) << c.name;
    EXPECT_TRUE(readFile(installed("veldsetup.exe")) == c.expected) << c.name;
  }
}

TEST_F(FinalStep, AnInstalledCopyThatCannotBeMadeStopsTheStepWithItsMessage) {
  ASSERT_TRUE(writeFile(state.ownPath, patterned(100000, 3)));
  const std::string copy = installed("veldsetup.exe");
  const struct {
    const char* name;
    void (*arrange)(FinalStep&);
    int code;
    std::string message;
  } cases[] = {
      {"own file missing", [](FinalStep& t) { t.state.ownPath = t.temp.path("gone.exe"); }, -2100,
       "Cannot open file " + temp.path("gone.exe") + " for reading"},
      {"no installation folder", [](FinalStep& t) { t.state.installDirectory = t.temp.path("nowhere"); }, -2101,
       "Cannot write file " + temp.path("nowhere\\veldsetup.exe")},
      {"disk full", [](FinalStep&) { platform::faultFailWrites(1, platform::kErrDiskFull); }, -2102,
       "Cannot write file " + copy},
      {"read fails midway", [](FinalStep&) { platform::faultFailReads(1, platform::kErrOther); }, -2100,
       "Cannot read file " + state.ownPath},
  };
  for (const auto& c : cases) {
    // The arrange lambdas change these two fields; they are put back at the end of each case so
    // the next case starts from the fixture's values.
    const std::string ownPath = state.ownPath, installDirectory = state.installDirectory;
    c.arrange(*this);
    // A queued launch: had the step gone on after the failed copy, a launch event would appear.
    queues.launches.push_back({"C:\\App\\a.exe", "a.exe", ""});
    EXPECT_EQ(c.code, finishInstallation(state, queues, choices, system)) << c.name;
    // Reset before the checks so that an injected failure cannot touch listTree or the next case.
    platform::faultReset();
    EXPECT_EQ(c.message, state.errorMessage) << c.name;
    EXPECT_TRUE(system.events.empty()) << c.name << ": nothing after the copy runs";
    // Even a write that fails midway must leave no partial veldsetup.exe in App.
    EXPECT_EQ((std::vector<std::string>{}), listTree(temp.path("App"))) << c.name << ": no half-written copy";
    state.ownPath = ownPath;
    state.installDirectory = installDirectory;
    queues.launches.clear();
  }
}

TEST_F(FinalStep, LaunchesThenRemovesThenMakesShortcutsThenRegisters) {
  ASSERT_TRUE(writeFile(state.ownPath, "MZ image"));
  // Another product's link shares the first folder; an older link of ours sits in a
  // folder of its own, and one of this run's links replaces itself.
  platform::directoryCreate(temp.path("programs\\Veld").c_str());
  platform::directoryCreate(temp.path("programs\\Veld\\Old").c_str());
  platform::directoryCreate(temp.path("programs\\Veld\\Other").c_str());
  ASSERT_TRUE(writeFile(temp.path("programs\\Veld\\Old\\Viewer.lnk"), "old"));
  ASSERT_TRUE(writeFile(temp.path("programs\\Veld\\Other\\Tool.lnk"), "theirs"));
  ASSERT_TRUE(writeFile(temp.path("desktop\\Viewer.lnk"), "old"));
  ASSERT_TRUE(writeFile(temp.path("desktop\\Demo.lnk"), "old"));

  // The launch event is name, a space, then the arguments, so an empty argument text leaves a
  // trailing space ("second.exe ").
  queues.launches = {{"C:\\App\\first.exe", "first.exe", "/x 1"}, {"C:\\App\\second.exe", "second.exe", ""}};
  // Entries with create false are removals. Removals leave no event and come before the links are
  // made, so the old desktop Demo.lnk is replaced with the new target, and Readme, asking for no
  // program menu entry, gets only a desktop link.
  queues.shortcuts = {
      shortcut("Demo", "Veld", "Demo", true, true, true, "C:\\App\\demo.exe"),
      shortcut("Viewer", "Veld", "Old", true, true, false),
      shortcut("Demo", "Veld", "Demo", true, true, false),
      shortcut("Readme", "", "", false, true, true, "C:\\App\\readme.txt"),
  };
  choices.language = 5;
  EXPECT_EQ(0, finishInstallation(state, queues, choices, system));

  // Only link, launch and key calls appear: launches first, then links, then the key named product
  // then version, "Demo2.1".
  const std::vector<std::string> expected = {
      "launch C:\\App\\first.exe | first.exe /x 1",
      "launch C:\\App\\second.exe | second.exe ",
      "link " + temp.path("programs\\Veld\\Demo\\Demo.lnk"),
      "link " + temp.path("desktop\\Demo.lnk"),
      "link " + temp.path("desktop\\Readme.lnk"),
      "key Demo2.1",
  };
  EXPECT_EQ(expected, system.events);
  // Veld\Old went with its only link; Veld\Other, holding another product's link, stays, and so
  // does the shared Veld folder.
  EXPECT_EQ((std::vector<std::string>{"Veld\\", "Veld\\Demo\\", "Veld\\Demo\\Demo.lnk", "Veld\\Other\\",
                                      "Veld\\Other\\Tool.lnk"}),
            listTree(temp.path("programs")));
  EXPECT_EQ((std::vector<std::string>{"Demo.lnk", "Readme.lnk"}), listTree(temp.path("desktop")));
  EXPECT_EQ("C:\\App\\demo.exe", readFile(temp.path("desktop\\Demo.lnk")));
}

TEST_F(FinalStep, RegistersTheUninstallEntryAndKeepsThePackageFiles) {
  ASSERT_TRUE(writeFile(state.ownPath, "MZ image"));
  // A trailing backslash: the uninstall commands keep it, while InstallLocation is expected
  // without it.
  state.installDirectory = temp.path("App") + "\\";
  ASSERT_TRUE(state.instinfo.allocate(5));
  memcpy(state.instinfo.data(), "VELD,", 5);
  ASSERT_TRUE(state.filelist.allocate(3));
  memcpy(state.filelist.data(), "PK\3", 3);
  choices.language = 5;
  // 1025 bytes are expected as EstimatedSize 2, so the size is counted in whole KiB rounded up
  // (1025 / 1024 is just over 1).
  choices.installedBytes = 1025;
  EXPECT_EQ(0, finishInstallation(state, queues, choices, system));

  const std::string copy = installed("veldsetup.exe");
  std::map<std::string, std::string> values;
  // Flattens each value to text, numbers as "dword N", so the whole key compares as one map.
  for (const RegistryValue& v : system.keys["Demo2.1"]) {
    values[v.name] = v.isNumber ? "dword " + std::to_string(v.number) : v.text;
  }
  const std::map<std::string, std::string> expected = {
      {"DisplayName", "Demo V2.1 (c)Veld Works"},
      {"DisplayIcon", copy},
      {"UninstallString", "\"" + copy + "\" /uninstall=5," + temp.path("App") + "\\"},
      {"QuietUninstallString", "\"" + copy + "\" /silent /uninstall=5," + temp.path("App") + "\\"},
      {"NoModify", "dword 0"},
      {"DisplayVersion", "2.1"},
      {"Publisher", "Veld Works"},
      {"InstallLocation", temp.path("App")},
      {"EstimatedSize", "dword 2"},
  };
  EXPECT_EQ(expected, values);
  // The instinfo and filelist buffers are written beside the installed copy under fixed names.
  EXPECT_EQ("VELD,", readFile(installed("instinfo.txt")));
  EXPECT_EQ("PK\3", readFile(installed("filelist.zip")));
}

TEST(UninstallCommand, TheInstallersOwnReaderTakesWhatFollowsTheQuotedProgram) {
  const struct {
    const char* folder;
    uint32_t language;
  } cases[] = {{"C:\\Program Files\\Demo App", 5}, {"C:\\Program Files\\Demo, 2", 46}, {"D:\\x\\", 1}};
  for (const auto& c : cases) {
    UninstallFacts facts;
    facts.installDirectory = c.folder;
    facts.installedCopy = std::string(c.folder) + "\\veldsetup.exe";
    facts.language = c.language;
    const std::string command = uninstallCommand(facts);
    // Windows hands the program what follows its quoted name.
    ASSERT_EQ('"', command[0]);
    // The closing quote of the program path; the reader is given only what follows it.
    const size_t closing = command.find('"', 1);
    EXPECT_EQ(facts.installedCopy, command.substr(1, closing - 1));
    CommandLine line = parseCommandLine(command.c_str() + closing + 1);
    // UninstallString carries no /silent, so the parsed line must not ask to close at once.
    EXPECT_TRUE(line.uninstall && !line.closeAtOnce) << command;
    EXPECT_EQ(c.language, line.previousLanguage) << command;
    EXPECT_EQ(c.folder, line.existingFolder) << command;
  }
}

TEST_F(FinalStep, UninstallKeepsTheUsersFilesAndRemovesTheRest) {
  // What the removal of the Features left: the three files, emptied folders (one of
  // them read-only), and a file the user added with its folders.
  for (const char* name : {"veldsetup.exe", "instinfo.txt", "filelist.zip"}) ASSERT_TRUE(writeFile(installed(name), "x"));
  for (const char* folder : {"App\\bin", "App\\bin\\plugins", "App\\docs", "App\\notes", "App\\notes\\2024"}) {
    platform::directoryCreate(temp.path(folder).c_str());
  }
  // A read-only folder, still expected to go once empty.
  platform::fileSetAttributes(temp.path("App\\docs").c_str(), platform::kAttrReadOnly);
  ASSERT_TRUE(writeFile(temp.path("App\\notes\\2024\\mine.txt"), "the user's"));
  // A read-only user file, expected to stay along with every folder above it.
  platform::fileSetAttributes(temp.path("App\\notes\\2024\\mine.txt").c_str(), platform::kAttrReadOnly);
  platform::directoryCreate(temp.path("programs\\Veld").c_str());
  platform::directoryCreate(temp.path("programs\\Veld\\Demo").c_str());
  ASSERT_TRUE(writeFile(temp.path("programs\\Veld\\Demo\\Demo.lnk"), "link"));
  ASSERT_TRUE(writeFile(temp.path("desktop\\Demo.lnk"), "link"));
  // Seeded so that its deletion shows in the events and the map.
  system.keys["Demo2.1"] = {};
  // A removal request for the links made at installation.
  queues.shortcuts = {shortcut("Demo", "Veld", "Demo", true, true, false)};

  finishUninstall(state, queues, system);

  // App itself stays because the user's file remains inside it.
  EXPECT_EQ((std::vector<std::string>{"notes\\", "notes\\2024\\", "notes\\2024\\mine.txt"}), listTree(temp.path("App")));
  EXPECT_EQ("the user's", readFile(temp.path("App\\notes\\2024\\mine.txt")));
  EXPECT_EQ((std::vector<std::string>{}), listTree(temp.path("programs")));
  EXPECT_EQ((std::vector<std::string>{}), listTree(temp.path("desktop")));
  // File, folder and link removal go straight to the disk; only the key deletion passes through
  // the fake.
  EXPECT_EQ((std::vector<std::string>{"delete key Demo2.1"}), system.events);
  EXPECT_TRUE(system.keys.empty());
}

TEST_F(FinalStep, UninstallRemovesAnInstallationFolderLeftEmpty) {
  for (const char* name : {"veldsetup.exe", "instinfo.txt", "filelist.zip"}) ASSERT_TRUE(writeFile(installed(name), "x"));
  platform::directoryCreate(temp.path("App\\bin").c_str());
  finishUninstall(state, queues, system);
  uint32_t attributes = 0;
  // With only the three files and an empty folder, the installation folder itself is gone.
  EXPECT_EQ(platform::kErrNotFound, platform::fileAttributes(temp.path("App").c_str(), &attributes));
}

// An unattended uninstall waits in the installed copy for its copy: the installed copy
// cannot be deleted (here a folder of that name stands for it) and is moved aside, and
// the installation folder still goes.
TEST_F(FinalStep, UninstallMovesAsideAnInstalledCopyThatCannotBeDeleted) {
  platform::directoryCreate(temp.path("App").c_str());
  // A folder under the copy's name stands for a copy that cannot be deleted as a file.
  platform::directoryCreate(installed("veldsetup.exe").c_str());
  finishUninstall(state, queues, system);
  // The move aside comes before the key is deleted, and App, emptied by the removal, still goes.
  EXPECT_EQ((std::vector<std::string>{"aside " + installed("veldsetup.exe"), "delete key Demo2.1"}), system.events);
  uint32_t attributes = 0;
  EXPECT_EQ(platform::kErrNotFound, platform::fileAttributes(temp.path("App").c_str(), &attributes));
}

TEST_F(FinalStep, UninstallDoesNotSweepAFolderNoInstallationMayTake) {
  // An installation registered in (a form of) a protected folder: our three files go,
  // nothing else there is touched.
  state.installDirectory = temp.path("app") + "\\\\";
  system.guarded = {temp.path("App")};
  for (const char* name : {"veldsetup.exe", "instinfo.txt", "filelist.zip"}) ASSERT_TRUE(writeFile(installed(name), "x"));
  platform::directoryCreate(temp.path("App\\empty").c_str());
  ASSERT_TRUE(writeFile(temp.path("App\\locked.txt"), "keep"));
  platform::fileSetAttributes(temp.path("App\\locked.txt").c_str(), platform::kAttrReadOnly);

  finishUninstall(state, queues, system);

  // Only the three installer files go; the empty subfolder and the read-only file stay.
  EXPECT_EQ((std::vector<std::string>{"empty\\", "locked.txt"}), listTree(temp.path("App")));
  uint32_t attributes = 0;
  ASSERT_EQ(0, platform::fileAttributes(temp.path("App\\locked.txt").c_str(), &attributes));
  // The read-only attribute is left as it was.
  EXPECT_TRUE(attributes & platform::kAttrReadOnly);
  EXPECT_EQ((std::vector<std::string>{"delete key Demo2.1"}), system.events);
}

}  // namespace
}  // namespace installer
