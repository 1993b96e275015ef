/*
 * Builds an InstallPlan from feature and file lines over a temporary target folder and checks its
 * passes: which file lines apply to a language and system, the initial selection, reading the
 * installed files, and computing each feature's state, sizes and disk space. readInstalledFiles
 * fills one InstalledFile per file line, and computeStatus takes that vector together with a
 * selection. RecordingControl stands in for the pass control: it limits how often keepGoing
 * answers true and records progress and finished features, so a test can stop a pass part way.
 */
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "installer/core/install_plan.h"
#include "strings/installer_texts.h"
#include "tests/support/temp_directory.h"

using namespace installer;

namespace {

// Given as the low and then the high 32-bit half; fileLine writes them in that order as two
// 8-digit hex fields.
const platform::FileTime kPackaged = {0x5c2a4e00, 0x01d5f3a1};  // local time, as the file list holds it

// Joins the halves into one 64-bit count of 100-nanosecond units; timeOf splits it back, so
// timeOf(ticks(t)) gives t again.
uint64_t ticks(platform::FileTime t) { return uint64_t{t.high} << 32 | t.low; }
platform::FileTime timeOf(uint64_t ticks) { return platform::FileTime{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)}; }
// The UTC time of a file that is `offset` 100-nanosecond units newer than the packaged one.
platform::FileTime installedTime(int64_t offset) {
  // A negative offset cast to uint64_t wraps, and the addition wraps back, so -kSecond gives a
  // time one second before the packaged one before the UTC conversion.
  return platform::toUtcFileTime(timeOf(ticks(kPackaged) + static_cast<uint64_t>(offset)));
}
constexpr int64_t kSecond = 10000000;
constexpr int kUpToDate = kInstallerTextUpToDate, kMustUpdate = kInstallerTextMustUpdate,
              kNotInstalled = kInstallerTextNotInstalled;

std::string fileLine(unsigned feature, const char* folder, const char* name, unsigned size, const char* condition,
                     unsigned os = 1) {
  char line[512];
  // Fields in order: feature, two zeros, folder, name, size, time low and high, condition, then
  // the os mask as the sixteenth field; the default os of 1 matches every system.
  snprintf(line, sizeof line, "%u,0,0,%s,%s,%u,%8.8x,%8.8x,%s,0,,,,0,0,%u,0,,0,,\r\n", feature, folder, name, size,
           kPackaged.low, kPackaged.high, condition, os);
  return line;
}

// A control that stops after a number of questions and records what it was told.
class RecordingControl : public PassControl {
 public:
  explicit RecordingControl(int answers = -1) : answers_(answers) {}
  // With the default -1 it answers true every time; with n it answers true n times and then false,
  // so RecordingControl(1) lets one file line through.
  bool keepGoing() override { return answers_ < 0 || answers_-- > 0; }
  void progress(int percent) override { percents.push_back(percent); }
  void featureDone(size_t feature, const FeatureStatus& status) override {
    features.push_back(feature);
    states.push_back(status.stateText);
  }
  std::vector<int> percents;
  std::vector<size_t> features;
  std::vector<int> states;

 private:
  int answers_;
};

// A target folder with some files of the package installed: Main newer than packaged,
// Docs older, Extras with only its French file, Tools (in the program files folder,
// for Windows XP only) newer.
class PlanPasses : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"app", "app\\doc", "app\\extra", "pf", "pf\\Shared"})
      ASSERT_EQ(platform::kOk, platform::directoryCreate(temp.path(folder).c_str()));
    // Offsets are in 100-nanosecond units from the packaged time: app.exe and tool.dll end up two
    // seconds newer, guide.txt one second older, and fr.dat and old.txt equal to it.
    install("app\\app.exe", 100, 2 * kSecond);
    install("app\\doc\\guide.txt", 2048, -kSecond);
    install("app\\extra\\fr.dat", 10, 0);
    install("pf\\Shared\\tool.dll", 512, 2 * kSecond);
    install("app\\old.txt", 5, 0);
    choice.language = 1;
    // Platform 2, version 5.1: the system whose os code is 256, which is the mask tool.dll's line
    // requires.
    choice.system = systemCodeOf(2, 5, 1);
    choice.installDirectory = temp.path("app");
    choice.programFiles = temp.path("pf");
  }

  void install(const char* relative, size_t size, int64_t offset) {
    const std::string path = temp.path(relative);
    ASSERT_TRUE(veld_test::writeFile(path, std::string(size, 'x')));
    platform::File* file = nullptr;
    ASSERT_EQ(platform::kOk, platform::fileOpen(path.c_str(), platform::kOpenReadWrite, platform::kShareNone, &file));
    const platform::FileTime time = installedTime(offset);
    EXPECT_EQ(platform::kOk, platform::fileSetTimes(file, nullptr, nullptr, &time));
    EXPECT_EQ(platform::kOk, platform::fileClose(file));
  }

  veld_test::TempDirectory temp;
  const std::vector<std::string> featureLines = {
      "#0,Main[1]|Principal[5],3,-1,0\r\n", "#1,Docs,2,0,1\r\n", "#2,Extras,0,0,0\r\n", "#3,Tools,0,-1,0\r\n",
      "#4\r\n",  // damaged: keeps its place, has no files
  };
  // The position in this vector is the file index used by applies, targetPath and the installed
  // vector; index 7 names feature 9, which applies() still accepts.
  const std::vector<std::string> fileLines = {
      fileLine(0, "<InstallDir>", "app.exe", 1048577, ""),
      fileLine(1, "<InstallDir>\\doc", "guide.txt", 2048, "[EN][5]"),
      fileLine(1, "<InstallDir>\\doc", "guide-fr.txt", 3000, "[5]"),
      fileLine(2, "<InstallDir>\\extra", "fr.dat", 10, "[FR]"),
      fileLine(2, "<InstallDir>/extra", "extra.dat", 1572864, ""),
      fileLine(3, "<ProgramFiles>\\Shared", "tool.dll", 512, "", 256),
      "3,0,0,<InstallDir>,old.txt,5,00000000,00000000,,0\r\n",  // cut short: never applies
      fileLine(9, "<InstallDir>", "app.exe", 7, ""),              // a feature that does not exist
  };
  // Constructed with the fixture, before SetUp creates the folders and files, so reading the lines
  // needs none of them.
  InstallPlan plan{featureLines, fileLines};
  PlanChoice choice;
};

}  // namespace

// -9999 units is just under a millisecond and still counts as not older; from -10000 on, the
// installed file is older.
TEST(InstalledFileAge, OlderOnlyByAWholeMillisecondOrMore) {
  struct Case {
    int64_t offset;
    bool older;
  } cases[] = {{2 * kSecond, false}, {0, false}, {-9999, false}, {-10000, true}, {-kSecond, true}};
  for (const Case& c : cases) {
    InstalledFile installed = {true, 1, installedTime(c.offset)};
    EXPECT_EQ(c.older, isOlderThanPackaged(installed, kPackaged)) << c.offset;
  }
}

TEST_F(PlanPasses, ReadsTheLinesAndTellsWhichApply) {
  ASSERT_EQ(5u, plan.featureCount());
  EXPECT_EQ("Main[1]|Principal[5]", std::string(plan.feature(0).name.data, plan.feature(0).name.size));
  EXPECT_EQ(3u, plan.feature(0).flags);
  EXPECT_EQ(-1, plan.feature(0).parent);
  EXPECT_EQ(1u, plan.feature(1).restartBits);
  EXPECT_EQ(0u, plan.feature(4).flags);
  ASSERT_EQ(8u, plan.fileCount());
  EXPECT_FALSE(plan.file(6).complete);

  const bool english[] = {true, true, false, false, true, true, false, true};
  for (size_t i = 0; i < plan.fileCount(); ++i) EXPECT_EQ(english[i], plan.applies(i, choice)) << i;
  choice.language = 5;
  choice.system = systemCodeOf(2, 5, 0);
  // Language 5 on 2000: both French files now apply, but tool.dll's os mask 256 is XP's, so index
  // 5 drops out.
  const bool frenchOn2000[] = {true, true, true, true, true, false, false, true};
  for (size_t i = 0; i < plan.fileCount(); ++i) EXPECT_EQ(frenchOn2000[i], plan.applies(i, choice)) << i;

  char path[platform::kMaxPath];
  ASSERT_TRUE(plan.targetPath(4, choice, path));
  EXPECT_EQ(temp.path("app\\extra\\extra.dat"), path);
  ASSERT_TRUE(plan.targetPath(5, choice, path));
  EXPECT_EQ(temp.path("pf\\Shared\\tool.dll"), path);
}

TEST_F(PlanPasses, InitialSelectionLooksAtTheFirstApplicableFileOnly) {
  // Outside an uninstall, feature 0 with flags 3 comes out fixed; the others are selected when
  // their first applicable file is present: guide.txt and tool.dll are, extra.dat (the first that
  // applies in English) is not, and feature 4 has no files.
  EXPECT_EQ((std::vector<Selection>{kFixed, kSelected, kNotSelected, kSelected, kNotSelected}),
            plan.initialSelection(choice, false));
  // In French the first file of Extras that applies is the installed fr.dat.
  choice.language = 5;
  EXPECT_EQ((std::vector<Selection>{kFixed, kSelected, kSelected, kSelected, kNotSelected}),
            plan.initialSelection(choice, false));
  // An uninstall fixes nothing and selects only what is installed; on Windows 2000 the
  // tool for XP does not apply and the cut line beside it does not count.
  choice.language = 1;
  choice.system = systemCodeOf(2, 5, 0);
  EXPECT_EQ((std::vector<Selection>{kSelected, kSelected, kNotSelected, kNotSelected, kNotSelected}),
            plan.initialSelection(choice, true));
  // Nothing installed at all.
  choice.installDirectory = temp.path("elsewhere");
  // With no installed files, an uninstall selects nothing, not even feature 0.
  EXPECT_EQ((std::vector<Selection>{kNotSelected, kNotSelected, kNotSelected, kNotSelected, kNotSelected}),
            plan.initialSelection(choice, true));
}

TEST_F(PlanPasses, StatesSizesAndDiskSpaceOfAPreparedFolder) {
  std::vector<InstalledFile> installed;
  RecordingControl reading;
  ASSERT_TRUE(plan.readInstalledFiles(choice, &installed, reading));
  ASSERT_EQ(8u, installed.size());
  EXPECT_TRUE(installed[0].present);
  EXPECT_EQ(100u, installed[0].size);
  EXPECT_EQ(ticks(installedTime(2 * kSecond)), ticks(installed[0].lastWriteUtc));
  const bool present[] = {true, true, false, false, false, true, false, true};  // fr.dat is not read in English
  for (size_t i = 0; i < installed.size(); ++i) EXPECT_EQ(present[i], installed[i].present) << i;
  ASSERT_EQ(8u, reading.percents.size());
  // One progress call per file line: 1*100/8 gives 12 after the first of eight lines, and 100
  // after the last.
  EXPECT_EQ(12, reading.percents[0]);
  EXPECT_EQ(100, reading.percents.back());

  texts::setLanguage(texts::kEnglish);
  const std::vector<Selection> selection = {kFixed, kSelected, kNotSelected, kSelected, kNotSelected};
  PlanStatus status;
  RecordingControl computing;
  // Main is up to date because it is newer, Docs must update because guide.txt is a second older,
  // and Extras lacks extra.dat; the size text shows the package size, so 512 bytes read 0 K.
  ASSERT_TRUE(plan.computeStatus(choice, installed, selection, &status, computing));
  struct Expected {
    int state;
    const char* size;
    uint64_t packageSize, installedSize;
  } expected[] = {
      {kUpToDate, "1.0 M", 1048577, 100},
      {kMustUpdate, "2 K", 2048, 2048},
      {kNotInstalled, "1.5 M", 1572864, 0},
      {kUpToDate, "0 K", 512, 512},
      {kNotInstalled, "0 K", 0, 0},
  };
  ASSERT_EQ(5u, status.features.size());
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(expected[i].state, status.features[i].stateText) << i;
    EXPECT_EQ(expected[i].size, status.features[i].sizeText) << i;
    EXPECT_EQ(expected[i].packageSize, status.features[i].packageSize) << i;
    EXPECT_EQ(expected[i].installedSize, status.features[i].installedSize) << i;
  }
  EXPECT_EQ((std::vector<size_t>{0, 1, 2, 3, 4}), computing.features);
  EXPECT_EQ(kMustUpdate, computing.states[1]);
  // Each selected feature adds its package size minus its installed size: 1048577 - 100 for Main,
  // 2048 - 2048 and 512 - 512 for Docs and Tools, 1048477 bytes, which the text truncates to 1023
  // K.
  EXPECT_EQ(1048577 - 100 + 0 + 0, status.diskSpace);
  EXPECT_EQ("Necessary disk space : 1023 K", status.diskSpaceText);

  // Leaving the installed features out frees their installed size: below zero.
  ASSERT_TRUE(plan.computeStatus(choice, installed, {kFixed, kNotSelected, kNotSelected, kNotSelected, kNotSelected},
                                 &status, computing));
  // Unselected features subtract their installed size, Docs 2048 and Tools 512, while the fixed
  // Main still adds 1048477.
  EXPECT_EQ(1048577 - 100 - 2048 - 512, status.diskSpace);
  ASSERT_TRUE(plan.computeStatus(choice, installed, std::vector<Selection>(5, kNotSelected), &status, computing));
  EXPECT_EQ(-(100 + 2048 + 512), status.diskSpace);
  // -2660 bytes: the magnitude truncates to 2 K and the minus goes in front.
  EXPECT_EQ("Necessary disk space : -2 K", status.diskSpaceText);
}

TEST_F(PlanPasses, FrenchSeesItsOwnFilesMissingOrPresent) {
  choice.language = 5;
  std::vector<InstalledFile> installed;
  RecordingControl control;
  ASSERT_TRUE(plan.readInstalledFiles(choice, &installed, control));
  PlanStatus status;
  // In French the initial selection takes Extras too, since fr.dat is its first applicable file
  // and is present.
  ASSERT_TRUE(plan.computeStatus(choice, installed, plan.initialSelection(choice, false), &status, control));
  EXPECT_EQ(kNotInstalled, status.features[1].stateText);  // guide-fr.txt missing
  // packageSize sums every applicable file of the feature, here both guide files.
  EXPECT_EQ(uint64_t{2048 + 3000}, status.features[1].packageSize);
  EXPECT_EQ(kNotInstalled, status.features[2].stateText);  // fr.dat there, extra.dat missing
  EXPECT_EQ(10u, status.features[2].installedSize);
}

TEST_F(PlanPasses, EachPassStopsBetweenFileLines) {
  std::vector<InstalledFile> installed;
  RecordingControl stopAfterOne(1);
  // keepGoing is asked before each file line: the first answer lets app.exe through, the second
  // stops the pass, which then returns false.
  EXPECT_FALSE(plan.readInstalledFiles(choice, &installed, stopAfterOne));
  // The vector still holds all eight entries; those not reached are left not present.
  ASSERT_EQ(8u, installed.size());
  EXPECT_TRUE(installed[0].present);
  EXPECT_FALSE(installed[1].present);  // installed, but not looked at any more
  EXPECT_EQ(std::vector<int>{12}, stopAfterOne.percents);

  RecordingControl all;
  ASSERT_TRUE(plan.readInstalledFiles(choice, &installed, all));
  PlanStatus status;
  RecordingControl stopInDocs(2);  // app.exe, guide.txt, then stop before guide-fr.txt
  EXPECT_FALSE(plan.computeStatus(choice, installed, plan.initialSelection(choice, false), &status, stopInDocs));
  // Docs was stopped inside its files, so only Main was reported through featureDone.
  EXPECT_EQ(std::vector<size_t>{0}, stopInDocs.features);
}
