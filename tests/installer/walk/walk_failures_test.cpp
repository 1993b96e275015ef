// Every way the walk can fail: its code, its message, and nothing half-written (no
// temporary archive, the work folder gone).
#include <gtest/gtest.h>

#include <set>

#include "platform/faults.h"
#include "platform/platform.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"
#include "tests/installer/walk/walk_fixture.h"

namespace installer {
namespace walk_test {
namespace {

using builder::build_test::exists;
using veld_test::readFile;
using veld_test::removeTree;
using veld_test::writeFile;

// One Selection for each of the plan's three Features, in plan order: the first is fixed and the
// other two are selected.
const std::vector<Selection> kEverything = {kFixed, kSelected, kSelected};

const char* text(int id) { return texts::installerText(id); }

class WalkFailureTest : public WalkFixture {
 protected:
  // The temporary archive the walk writes in its work folder. Every failure must remove it.
  std::string archive() const { return state.workFile("data.zip"); }
  // The expected unzip failure message, built from the archive path, the item that failed and the
  // code.
  std::string unzipMessage(const std::string& item, int code) const {
    return platform::formatText(text(kInstallerTextCannotUnzip), archive(), item, code);
  }
  // The run failed with `code` and left nothing behind.
  void expectFailure(int code, int result) {
    EXPECT_EQ(code, result) << state.errorMessage;
    EXPECT_FALSE(exists(archive()));
    EXPECT_FALSE(exists(state.workFolder));
  }
  // A fresh start: no installation, an empty work folder.
  void reset() {
    platform::faultReset();
    removeTree(installDirectory);
    platform::directoryCreate(state.workFolder.c_str());
    state.errorMessage.clear();
    state.systemError = 0;
  }
  // The plan is built from the lines when it is constructed, so it is rebuilt after the edit.
  // `from` must occur in the line: otherwise find gives npos and replace throws std::out_of_range.
  void changeFileLine(size_t index, const std::string& from, const std::string& to) {
    std::string& line = state.fileLines[index];
    line.replace(line.find(from), from.size(), to);
    plan.reset(new InstallPlan(state.featureLines, state.fileLines));
  }
};

TEST_F(WalkFailureTest, ArchiveThatCannotBeFetched) {
  useWeb();
  platform::fileDelete(outputFile("1-0.zip").c_str());
  expectFailure(kWalkNoArchive, walk(kEverything));
  EXPECT_EQ(platform::formatText(text(kInstallerTextCannotDownload), "/veld/1-0.zip"), state.errorMessage);
  // Sets are installed one after another, so a failure on the second set leaves the first set's
  // files in place.
  EXPECT_EQ("MZ the application", readFile(installed("app.exe")));  // the first set is in

  reset();
  useSingleExe();
  std::string& set = state.fileSetLines[0];
  // The characters from index 5 up to the next comma are taken as the set's size and replaced by
  // that number plus one. For example, 1234 becomes 1235, so the embedded archive no longer
  // matches.
  const std::string size = set.substr(5, set.find(',', 5) - 5);
  set.replace(5, size.size(), std::to_string(std::stoul(size) + 1));
  expectFailure(kWalkNoArchive, walk(kEverything));
  EXPECT_EQ(platform::formatText(text(kInstallerTextSizeError), "0-0.zip"), state.errorMessage);

  reset();
  set = "$0,0";
  expectFailure(kWalkNoArchive, walk(kEverything));
  EXPECT_EQ(platform::formatText(text(kInstallerTextFilesCorrupted), "0-0.zip"), state.errorMessage);
}

TEST_F(WalkFailureTest, TemporaryArchiveThatCannotBeWritten) {
  // Allowing zero writes makes the very first write fail. The disk-full error then comes back in
  // state.systemError as 112.
  platform::faultFailWrites(0, platform::kErrDiskFull);
  expectFailure(kWalkCannotWriteArchive, walk(kEverything));
  EXPECT_EQ(platform::formatText(text(kInstallerTextCannotWrite), archive()), state.errorMessage);
  EXPECT_EQ(112u, state.systemError);

  reset();
  ASSERT_TRUE(writeFile(archive(), "old"));
  platform::fileSetAttributes(archive().c_str(), platform::kAttrReadOnly);
  EXPECT_EQ(kWalkCannotCreateArchive, walk(kEverything));
  EXPECT_EQ(platform::formatText(text(kInstallerTextCannotCreate), archive()), state.errorMessage);
  EXPECT_EQ(5u, state.systemError);
  // Clears the read-only attribute so the file can be deleted afterwards.
  platform::fileSetAttributes(archive().c_str(), 0);
}

TEST_F(WalkFailureTest, DamagedArchive) {
  useWeb();
  const std::string zip = outputFile("0-0.zip");
  const std::string bytes = readFile(zip);
  // Same length, so any size check still passes, but the bytes are no longer a zip.
  ASSERT_TRUE(writeFile(zip, std::string(bytes.size(), 'x')));
  expectFailure(kWalkCannotCount, walk(kEverything));
  const std::string message = unzipMessage("*.*", 0);
  // The last two characters, where the formatted code ends, are not compared, because the unzip
  // step's code may differ from 0.
  EXPECT_EQ(message.substr(0, message.size() - 2), state.errorMessage.substr(0, message.size() - 2));
}

TEST_F(WalkFailureTest, WantedFileWithoutEntry) {
  changeFileLine(1, "readme.txt", "missing.txt");
  expectFailure(kWalkNoEntry, walk(kEverything));
  EXPECT_EQ(unzipMessage(installed("doc\\missing.txt"), -1), state.errorMessage);
}

TEST_F(WalkFailureTest, TargetThatCannotBeReplaced) {
  platform::directoryCreate(scratch.path("Program Files").c_str());
  platform::directoryCreate(installDirectory.c_str());
  // A folder with the target's name stops the file from being extracted there.
  ASSERT_EQ(0, platform::directoryCreate(installed("app.exe").c_str()));
  expectFailure(kWalkCannotExtract, walk(kEverything));
  const std::string message = unzipMessage(installed("app.exe"), 0);
  EXPECT_EQ(message.substr(0, message.size() - 2), state.errorMessage.substr(0, message.size() - 2));
}

TEST_F(WalkFailureTest, LanguageFilterThatFails) {
  // Libraries are filtered in file-list order, so the first failure is reported on lib\sub\x.dll
  // with system error 1460.
  filter.result = -4;
  expectFailure(kWalkCannotFilter, walk(kEverything));
  EXPECT_EQ(platform::formatText(text(kInstallerTextCannotWrite), installed("lib\\sub\\x.dll")), state.errorMessage);
  EXPECT_EQ(1460u, state.systemError);
}

// Every file call of one kind, one after the other, made to fail: each stop is one of
// the walk's codes with its message and leaves nothing behind. Answers the codes seen.
class WalkFaultSweep : public WalkFailureTest {
 protected:
  // Each pass lets one more call of the armed kind through, so every run fails one call later than
  // the one before, until a run completes. 500 runs is the limit before the test gives up.
  std::set<int> sweep(void (*arm)(int allowed)) {
    std::set<int> seen;
    for (int allowed = 0; allowed < 500; ++allowed) {
      reset();
      arm(allowed);
      int code = walk(kEverything);
      // Disarmed straight after the walk, so the checks below and the next reset run without the
      // injected failure.
      platform::faultReset();
      if (code == kWalkDone) return seen;
      SCOPED_TRACE(allowed);
      // The code is compared with itself: only the cleanup checks and the non-empty message matter
      // here.
      expectFailure(code, code);
      EXPECT_FALSE(state.errorMessage.empty());
      seen.insert(code);
    }
    ADD_FAILURE() << "the walk never got through";
    return seen;
  }
};

// The time of a filtered file that cannot be read or put back has its own codes.
TEST_F(WalkFaultSweep, EveryOpeningThatFails) {
  EXPECT_EQ((std::set<int>{kWalkNoArchive, kWalkCannotCreateArchive, kWalkCannotCount, kWalkCannotName,
                           kWalkCannotExtract, kWalkCannotReadTime, kWalkCannotRestoreTime}),
            sweep([](int allowed) { platform::faultFailOpens(allowed, platform::kErrSharing); }));
}

TEST_F(WalkFaultSweep, EveryWriteAndReadThatFails) {
  EXPECT_EQ((std::set<int>{kWalkCannotWriteArchive, kWalkCannotExtract}),
            sweep([](int allowed) { platform::faultFailWrites(allowed, platform::kErrDiskFull); }));
  // For reads, only these three codes are required to appear; other codes may show up as well.
  const std::set<int> reads = sweep([](int allowed) { platform::faultFailReads(allowed, platform::kErrOther); });
  EXPECT_TRUE(reads.count(kWalkNoArchive));
  EXPECT_TRUE(reads.count(kWalkCannotCount));
  EXPECT_TRUE(reads.count(kWalkCannotExtract));
}

}  // namespace
}  // namespace walk_test
}  // namespace installer
