// The walk on a real Package: a fresh install, a second run with nothing to do, one
// file made older, Features removed and the whole product uninstalled.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "strings/installer_texts.h"
#include "tests/installer/walk/walk_fixture.h"

namespace installer {
namespace walk_test {
namespace {

using veld_test::listTree;
using veld_test::readFile;
using veld_test::writeFile;

bool operator==(platform::FileTime a, platform::FileTime b) { return a.low == b.low && a.high == b.high; }

const std::vector<Selection> kEverything = {kFixed, kSelected, kSelected};

// Where each source lands below the installation folder.
const char* const kInstalledAs[] = {"app.exe", "doc\\readme.txt", "lib\\x.dll", "lib\\sub\\x.dll",
                                    "tools\\tool.exe"};

class InstallWalkTest : public WalkFixture {
 protected:
  void expectEverythingInstalled(bool filtered) {
    for (size_t i = 0; i < kSourceCount; ++i) {
      const std::string path = installed(kInstalledAs[i]);
      const bool library = i == 2 || i == 3;
      EXPECT_EQ(std::string(kSources[i].bytes) + (library && filtered ? " (filtered)" : ""), readFile(path));
      EXPECT_TRUE(writeTimeOf(path) == timeOf(kSources[i])) << path;
    }
  }
  // Sets the file's time `ticks` before the source's packaged time.
  void makeOlder(const std::string& path, const PackagedSource& source, uint64_t ticks) {
    uint64_t value = source.time - ticks;
    platform::FileTime time;
    time = {static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
    platform::File* file = nullptr;
    ASSERT_EQ(0, platform::fileOpen(path.c_str(), platform::kOpenReadWrite, platform::kShareNone, &file));
    EXPECT_EQ(0, platform::fileSetTimes(file, nullptr, nullptr, &time));
    platform::fileClose(file);
  }
};

TEST_F(InstallWalkTest, FreshInstallPutsEveryFileWithItsPackagedTime) {
  ASSERT_EQ(kWalkDone, walk(kEverything)) << state.errorMessage;
  expectEverythingInstalled(true);
  // Only the walk's own files were in the work folder; the temporary archive is gone.
  EXPECT_EQ(std::vector<std::string>{}, listTree(state.workFolder));

  // The libraries were filtered to English, each once, on their final paths, in the
  // order of the file list (the group lists its sub-folders first).
  ASSERT_EQ(2u, filter.filtered.size());
  EXPECT_EQ(installed("lib\\sub\\x.dll"), filter.filtered[0].first);
  EXPECT_EQ(installed("lib\\x.dll"), filter.filtered[1].first);
  EXPECT_EQ(9u, filter.filtered[0].second);

  // The launch keeps its switches; the placeholder is expanded.
  ASSERT_EQ(1u, queues.launches.size());
  EXPECT_EQ(installed("app.exe"), queues.launches[0].program);
  EXPECT_EQ("app.exe", queues.launches[0].name);
  EXPECT_EQ("/first " + installDirectory + "\\data", queues.launches[0].parameters);
  ASSERT_EQ(1u, queues.shortcuts.size());
  const ShortcutRequest& link = queues.shortcuts[0];
  EXPECT_TRUE(link.create && link.programMenu && link.desktop);
  EXPECT_EQ("App", link.title);
  EXPECT_EQ("Veld", link.firstFolder);
  EXPECT_EQ("Demo", link.secondFolder);
  EXPECT_EQ(installed("app.exe"), link.target);
  EXPECT_TRUE(queues.restartNeeded);  // Main asks for a restart when it installs a file
  EXPECT_TRUE(runner.starts.empty());
  EXPECT_TRUE(boxes.shown.empty());

  // Three selected Features with one file set each.
  EXPECT_EQ((std::vector<int>{20, 20, 43, 46, 66, 72, 90}), progress.totals);
  EXPECT_EQ(100, progress.current);
  const std::vector<int> firstSet(progress.statuses.begin(), progress.statuses.begin() + 4);
  EXPECT_EQ((std::vector<int>{kInstallerTextProcessingList, kInstallerTextWritingZip, kInstallerTextAnalysing,
                              kInstallerTextUnzipping}),
            firstSet);
}

// The scanner of the options dialog still reading the disk: the walk says so and waits
// for it, in steps of 100 ms, at most 20 seconds.
TEST_F(InstallWalkTest, WaitsForThePendingScan) {
  struct Scan : PendingScan {
    bool pending() override { return true; }
    bool waitFor(int milliseconds) override {
      waited += milliseconds;
      return finishAfter > 0 && waited >= finishAfter;
    }
    int waited = 0, finishAfter = 300;
  } slow;
  scan = &slow;
  ASSERT_EQ(kWalkDone, walk(kEverything)) << state.errorMessage;
  EXPECT_EQ(300, slow.waited);
  EXPECT_EQ(kInstallerTextSearching, progress.statuses[0]);
  EXPECT_EQ(15, progress.totals[0]);

  slow.waited = 0;
  slow.finishAfter = 0;  // never ends: the walk goes on after 20 seconds
  ASSERT_EQ(kWalkDone, walk(kEverything)) << state.errorMessage;
  EXPECT_EQ(20000, slow.waited);
}

TEST_F(InstallWalkTest, FeaturesLeftOutDoNotMoveTheTotalBar) {
  ASSERT_EQ(kWalkDone, walk({kFixed, kSelected, kNotSelected})) << state.errorMessage;
  EXPECT_EQ((std::vector<int>{20, 20, 55, 58, 90}), progress.totals);
  EXPECT_FALSE(builder::build_test::exists(installed("tools")));
}

TEST_F(InstallWalkTest, UpToDateFilesFetchNothingAndAnOlderOneOnlyItsSet) {
  useWeb();
  ASSERT_EQ(kWalkDone, walk(kEverything)) << state.errorMessage;
  EXPECT_EQ((std::vector<std::string>{"/veld/0-0.zip", "/veld/1-0.zip", "/veld/2-0.zip"}), downloads);
  EXPECT_EQ(kInstallerTextDownloading, progress.statuses[1]);

  downloads.clear();
  filter.filtered.clear();
  ASSERT_EQ(kWalkDone, walk(kEverything)) << state.errorMessage;
  EXPECT_TRUE(downloads.empty());
  EXPECT_TRUE(filter.filtered.empty());
  EXPECT_TRUE(queues.launches.empty() && queues.shortcuts.empty());
  EXPECT_FALSE(queues.restartNeeded);
  EXPECT_TRUE(boxes.shown.empty());

  // Older by exactly one millisecond: copied again, with its set only.
  const std::string readme = installed("doc\\readme.txt");
  writeFile(readme, "changed by hand");
  makeOlder(readme, kSources[1], 10000);
  ASSERT_EQ(kWalkDone, walk(kEverything)) << state.errorMessage;
  EXPECT_EQ(std::vector<std::string>{"/veld/0-0.zip"}, downloads);
  expectEverythingInstalled(true);
  EXPECT_TRUE(queues.restartNeeded);
  // A selected Feature that must be updated: the box asks to close its programs first.
  ASSERT_EQ(1u, boxes.shown.size());
  EXPECT_EQ(texts::installerText(kInstallerTextUpgradeWarning), boxes.shown[0]);
  // app.exe shares the set but was up to date: only copied files queue their launch.
  EXPECT_TRUE(queues.launches.empty());
}

TEST_F(InstallWalkTest, LeftOutFeaturesGoWithTheirEmptiedFolders) {
  ASSERT_EQ(kWalkDone, walk(kEverything)) << state.errorMessage;
  ASSERT_TRUE(writeFile(installed("tools\\mine.txt"), "the user's"));
  platform::fileSetAttributes(installed("lib\\sub\\x.dll").c_str(), platform::kAttrReadOnly);

  ASSERT_EQ(kWalkDone, walk({kFixed, kNotSelected, kNotSelected})) << state.errorMessage;
  EXPECT_EQ((std::vector<std::string>{"app.exe", "doc\\", "doc\\readme.txt", "tools\\", "tools\\mine.txt"}),
            listTree(installDirectory));
  EXPECT_TRUE(queues.restartNeeded);  // Libraries asks for one when a file goes
  EXPECT_TRUE(runner.starts.empty());
  EXPECT_TRUE(queues.shortcuts.empty());
}

TEST_F(InstallWalkTest, UninstallRunsTheFlaggedProgramBeforeDeletingIt) {
  ASSERT_EQ(kWalkDone, walk(kEverything)) << state.errorMessage;
  ASSERT_TRUE(writeFile(installed("doc\\notes.txt"), "the user's"));

  ASSERT_EQ(kWalkDone, walk(kEverything, true)) << state.errorMessage;
  EXPECT_EQ((std::vector<std::string>{"doc\\", "doc\\notes.txt"}), listTree(installDirectory));
  ASSERT_EQ(1u, runner.starts.size());
  EXPECT_EQ(installed("app.exe"), runner.starts[0].program);
  EXPECT_EQ("app.exe /bye", runner.starts[0].commandLine);
  EXPECT_TRUE(runner.starts[0].present);
  ASSERT_EQ(1u, queues.shortcuts.size());
  EXPECT_FALSE(queues.shortcuts[0].create);
  EXPECT_EQ("App", queues.shortcuts[0].title);
  EXPECT_TRUE(queues.launches.empty());
  EXPECT_EQ(kInstallerTextDeleting, progress.statuses[1]);
  EXPECT_EQ(std::vector<int>{20}, progress.totals);  // Features removed do not move it
}

TEST_F(InstallWalkTest, EmptiedInstallationFolderGoesToo) {
  ASSERT_EQ(kWalkDone, walk(kEverything)) << state.errorMessage;
  ASSERT_EQ(kWalkDone, walk(kEverything, true)) << state.errorMessage;
  EXPECT_FALSE(builder::build_test::exists(installDirectory));
  // The folder above it still holds the work folder: the walk up stops there.
  EXPECT_TRUE(builder::build_test::exists(scratch.path()));
}

}  // namespace
}  // namespace walk_test
}  // namespace installer
