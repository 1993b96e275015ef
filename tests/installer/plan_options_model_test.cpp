// The options dialog's model over a real install plan: rows, marks and the two passes
// with the texts the dialog shows.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "installer/core/plan_options_model.h"
#include "strings/installer_texts.h"
#include "tests/support/temp_directory.h"

using namespace installer;

namespace {

// The low and high 32-bit halves of a time in 100-nanosecond ticks.
const platform::FileTime kPackaged = {0x5c2a4e00, 0x01d5f3a1};  // local time, as the file list holds it

// Gives the feature index, the file name and size, and then the packaged time as eight hex digits
// of the low half followed by eight of the high half.
std::string fileLine(unsigned feature, const char* name, unsigned size) {
  char line[256];
  snprintf(line, sizeof line, "%u,0,0,<InstallDir>,%s,%u,%8.8x,%8.8x,,0,,,,0,0,1,0,,0,,\r\n", feature, name, size,
           kPackaged.low, kPackaged.high);
  return line;
}

// A test stops a pass by setting go to false before running it.
class ScriptedControl : public ScanControl {
 public:
  bool keepGoing() const override { return go; }
  bool go = true;
};

// Keeps each row report as "row size state" and the last disk-space text, so they can be compared
// with the texts the dialog shows.
struct RecordingSink : StatusSink {
  void featureStatus(int row, const char* sizeText, const char* stateText) override {
    rows.push_back(std::to_string(row) + " " + sizeText + " " + stateText);
  }
  void diskSpace(const char* text) override { disk = text; }
  std::vector<std::string> rows;
  std::string disk;
};

// Program (always installed), Docs and Extras below it; of the files only Extras' is on
// the disk, one second older than packaged.
class PlanOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    texts::setLanguage(texts::kEnglish);
    const std::string path = temp.path("extra.dat");
    ASSERT_TRUE(veld_test::writeFile(path, std::string(10, 'x')));
    platform::File* file = nullptr;
    ASSERT_EQ(platform::kOk, platform::fileOpen(path.c_str(), platform::kOpenReadWrite, platform::kShareNone, &file));
    // 10000000 ticks of 100 ns make one second, so extra.dat ends up one second older than
    // packaged.
    uint64_t ticks = (uint64_t{kPackaged.high} << 32 | kPackaged.low) - 10000000;
    // The packaged time is local while the file's time is set in UTC, so the shifted time is
    // converted first.
    const platform::FileTime time =
        platform::toUtcFileTime(platform::FileTime{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)});
    EXPECT_EQ(platform::kOk, platform::fileSetTimes(file, nullptr, nullptr, &time));
    EXPECT_EQ(platform::kOk, platform::fileClose(file));
    start.language = 1;
    start.system = systemCodeOf(2, 5, 1);
    start.installDirectory = temp.path();
    start.programFiles = "C:\\Program Files";
  }

  veld_test::TempDirectory temp;
  // Names are given per language in brackets and the fourth field is the parent row, -1 for none;
  // files name their feature in their first field, and of them only extra.dat is written into the
  // temporary folder.
  InstallPlan plan{{"#0,Program[1]|Programme[5],1,-1,0\r\n", "#1,Docs,2,0,0\r\n", "#2,Extras,0,0,0\r\n"},
                   {fileLine(0, "app.exe", 2048), fileLine(1, "guide.txt", 1048576), fileLine(2, "extra.dat", 10)}};
  PlanChoice start;
};

}  // namespace

TEST_F(PlanOptions, RowsCarryTheNameInTheLanguageTheParentAndTheInitialMark) {
  PlanOptionsModel model(plan, start, false, 0x22);
  EXPECT_FALSE(model.uninstallMode());
  EXPECT_EQ(0x22u, model.excludedLanguageMask());
  EXPECT_EQ(1, model.defaultLanguage());
  EXPECT_EQ(temp.path(), model.initialDirectory());
  ASSERT_EQ(3, model.featureCount());
  struct Expected {
    const char* name;
    int parent;
    FeatureMark mark;
  } expected[] = {{"Program", -1, FeatureMark::kFixed},
                  {"Docs", 0, FeatureMark::kSelected},
                  {"Extras", 0, FeatureMark::kSelected}};  // not a default, but installed
  for (int i = 0; i < 3; ++i) {
    FeatureRow row;
    // The mark depends on the folder given: extra.dat in temp.path() is what selects Extras here.
    model.featureRow(i, 1, temp.path().c_str(), row);
    EXPECT_STREQ(expected[i].name, row.name);
    EXPECT_EQ(expected[i].parent, row.parent);
    EXPECT_EQ(expected[i].mark, row.mark) << i;
  }
  FeatureRow row;
  model.featureRow(0, 5, temp.path().c_str(), row);
  EXPECT_STREQ("Programme", row.name);
  // Elsewhere Extras is not installed; an uninstall fixes nothing.
  model.featureRow(2, 1, temp.path("elsewhere").c_str(), row);
  EXPECT_EQ(FeatureMark::kNotSelected, row.mark);
  // In the uninstall form Program is no longer fixed, and only the installed Extras starts
  // selected.
  PlanOptionsModel uninstall(plan, start, true, 0);
  uninstall.featureRow(0, 1, temp.path().c_str(), row);
  EXPECT_EQ(FeatureMark::kNotSelected, row.mark);
  uninstall.featureRow(2, 1, temp.path().c_str(), row);
  EXPECT_EQ(FeatureMark::kSelected, row.mark);
}

TEST_F(PlanOptions, PassesReportSizesStatesAndDiskSpaceOfTheSelection) {
  PlanOptionsModel model(plan, start, false, 0);
  ScriptedControl control;
  // The file-information pass runs before the status pass, over the same language and folder.
  ASSERT_TRUE(model.runFileInformationPass(1, temp.path().c_str(), control));
  const bool all[] = {true, true, true};
  RecordingSink sink;
  ASSERT_TRUE(model.runStatusPass(all, 1, temp.path().c_str(), control, sink));
  // Extras shows 0 K and Must be updated: its 10 bytes are on disk already, but one second older
  // than packaged.
  EXPECT_EQ((std::vector<std::string>{"0 2 K Not yet installed", "1 1024 K Not yet installed", "2 0 K Must be updated"}),
            sink.rows);
  // Extras adds nothing, as its 10 packaged bytes replace the 10 already on disk.
  EXPECT_EQ("Necessary disk space : 1.0 M", sink.disk);  // 2048 + 1048576 bytes
  // True while an outdated feature, here Extras, is in the selection; dropping it below makes this
  // false.
  EXPECT_TRUE(model.selectedFeatureOutdated());

  // Leaving out Docs and the installed Extras: the package's 2048 bytes less the 10 freed.
  const bool programOnly[] = {true, false, false};
  RecordingSink less;
  ASSERT_TRUE(model.runStatusPass(programOnly, 1, temp.path().c_str(), control, less));
  // 2038 bytes, just under 2 K, shows as 1 K, so the figure rounds down.
  EXPECT_EQ("Necessary disk space : 1 K", less.disk);
  EXPECT_FALSE(model.selectedFeatureOutdated());
}

TEST_F(PlanOptions, APassThatMayNotGoOnReportsNothing) {
  PlanOptionsModel model(plan, start, false, 0);
  ScriptedControl control;
  control.go = false;
  EXPECT_FALSE(model.runFileInformationPass(1, temp.path().c_str(), control));
  const bool all[] = {true, true, true};
  RecordingSink sink;
  EXPECT_FALSE(model.runStatusPass(all, 1, temp.path().c_str(), control, sink));
  // A stopped pass calls the sink not at all, so both records stay empty.
  EXPECT_TRUE(sink.rows.empty());
  EXPECT_TRUE(sink.disk.empty());
}

TEST_F(PlanOptions, TheDialogsFlagsBecomeThePlansSelection) {
  PlanOptionsModel model(plan, start, false, 0);
  const bool flags[] = {true, false, true};
  // Program comes back as kFixed from its true flag, since its row is fixed; Docs' false gives
  // kNotSelected and Extras' true kSelected.
  EXPECT_EQ((std::vector<Selection>{kFixed, kNotSelected, kSelected}), model.selectionOf(flags));
  // Only the language and the directory come from the arguments; the program files folder and the
  // system code are kept from the starting choice.
  PlanChoice choice = model.choiceFor(5, "C:\\Elsewhere");
  EXPECT_EQ(5u, choice.language);
  EXPECT_EQ("C:\\Elsewhere", choice.installDirectory);
  EXPECT_EQ(start.programFiles, choice.programFiles);
  EXPECT_EQ(start.system.osCode, choice.system.osCode);
}
