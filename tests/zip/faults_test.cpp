// Failures: what code a call returns and what it leaves on disk. The archive at the
// call's path is either the complete new one or exactly the old one, and no temporary
// file stays behind (except after a failed replacement, which says where it is).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "archive/zip/temp_file.h"
#include "platform/faults.h"
#include "zip_fixture.h"

using ziptest::Archive;
using ziptest::ZipCall;

namespace {

class ZipFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, platform::directoryCreate(dir.path("src").c_str()));
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) {
      files.push_back(dir.path("src\\") + n);
      ASSERT_TRUE(veld_test::writeFile(files.back(), ziptest::textBytes(400 * 1024) + n));
    }
  }
  void TearDown() override { platform::faultReset(); }
  std::string name(const std::string& file) { return ziptest::internalNameOf(dir.path("src\\" + file)); }
  std::vector<std::string> rootFiles() { return ziptest::listDirectory(dir.path()); }

  veld_test::TempDirectory dir;
  std::string archive = dir.path("out.zip");
  std::vector<std::string> files;
};

}  // namespace

TEST_F(ZipFaults, ADestinationThatCannotBeCreatedGives15) {
  std::string nowhere = dir.path("missing\\out.zip");
  ZipCall call(nowhere, files);
  EXPECT_EQ(ZIP_ERR_CREATE, call.run());
  EXPECT_EQ(std::vector<std::string>{"Could not create output file (" + nowhere + ")\n"}, call.messages(11));
  EXPECT_EQ(std::vector<std::string>{"src"}, rootFiles());
}

TEST_F(ZipFaults, ADamagedArchiveIsRefusedAndLeftAsItWas) {
  ZipCall add(archive, {files[0]});
  ASSERT_EQ(0, add.run());
  const std::string good = veld_test::readFile(archive);
  struct Case {
    const char* what;
    std::string bytes;
    int expected;
  } cases[] = {
      {"not an archive", "just some text, no archive at all", ZIP_ERR_FORMAT},
      {"cut before its end", good.substr(0, good.size() - 30), ZIP_ERR_FORMAT},
      {"end record cut", good.substr(0, good.size() - 5), ZIP_ERR_EOF},
      {"data missing", good.substr(0, 200) + good.substr(good.find("PK\x01\x02")), ZIP_ERR_FORMAT},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(veld_test::writeFile(archive, c.bytes));
    for (int32_t function : {ZIP_UPDATE, ZIP_FRESHEN, ZIP_ADD}) {
      ZipCall call(archive, files, function);
      EXPECT_EQ(c.expected, call.run()) << c.what;
      EXPECT_EQ(c.bytes, veld_test::readFile(archive)) << c.what;
      EXPECT_EQ((std::vector<std::string>{"out.zip", "src"}), rootFiles()) << c.what;
      ASSERT_EQ(2u, call.shown.size()) << c.what;
      EXPECT_EQ(12u, call.shown[0].type);  // what the reader found
      EXPECT_EQ(std::string(c.expected == ZIP_ERR_EOF ? "Unexpected end of Zip file" : "Zip file structure invalid") +
                    " (" + archive + ")\n",
                call.shown[1].text);
    }
  }
}

TEST_F(ZipFaults, AWriteFailureGives14AndLeavesTheOldArchive) {
  ZipCall first(archive, {files[0]});
  ASSERT_EQ(0, first.run());
  const std::string old = veld_test::readFile(archive);
  // Fail the first write, then the second, ... until the update gets through.
  int failures = 0;
  for (int after = 0; after < 1000; ++after) {
    platform::faultFailWrites(after, platform::kErrDiskFull);
    ZipCall update(archive, files, ZIP_ADD);
    update.record.quietFlag = 1;
    int result = update.run();
    platform::faultReset();
    if (result == 0) break;
    ++failures;
    ASSERT_EQ(ZIP_ERR_WRITE, result) << after;
    ASSERT_EQ(old, veld_test::readFile(archive)) << after;
    ASSERT_EQ((std::vector<std::string>{"out.zip", "src"}), rootFiles()) << after;
  }
  EXPECT_GT(failures, 10);
  Archive a = ziptest::readArchive(archive);
  ASSERT_EQ(0, a.result);
  EXPECT_EQ(4u, a.directory.entries.size());
}

namespace {

// One kind of call made to fail from the nth on, and the final messages the sweep
// must show.
struct Fault {
  const char* kind;
  void (*arm)(int n);
  std::set<std::string> messages;
};

}  // namespace

TEST_F(ZipFaults, EveryStepOfAnUpdateFailsCleanly) {
  // a.txt is copied as it is, b.txt compressed anew, c.txt added.
  ASSERT_TRUE(ziptest::setFileTime(files[0], 0));
  ASSERT_TRUE(ziptest::setFileTime(files[1], 0));
  ZipCall first(archive, {files[0], files[1]});
  ASSERT_EQ(0, first.run());
  ASSERT_TRUE(ziptest::setFileTime(files[1], 100));
  const std::string old = veld_test::readFile(archive);
  const std::string readFailure = "Input file read failure (";
  // The old archive that cannot be read counts as damaged: cut short where its end
  // record is read, invalid where a local header is.
  const std::string cut = "Unexpected end of Zip file (" + archive + ")\n";
  const std::string invalid = "Zip file structure invalid (" + archive + ")\n";
  const std::string copying = readFailure + "was copying ";
  const std::string copyingFolder = copying + ziptest::internalNameOf(dir.path("src")) + "/)\n";
  const Fault faults[] = {
      // Reading the old archive's directory runs short first, then the compressor.
      {"memory",
       [](int n) { platform::faultFailAllocations(n); },
       {"Out of memory\n", "Out of memory (was adding files to zip file)\n"}},
      {"read",
       [](int n) { platform::faultFailReads(n, platform::kErrOther); },
       {cut, invalid, copyingFolder, copying + name("a.txt") + ")\n", readFailure + "was about to zip " + files[1] + ")\n",
        readFailure + "was about to zip " + files[2] + ")\n"}},
      {"seek",
       [](int n) { platform::faultFailSeeks(n, platform::kErrOther); },
       {cut, invalid, copyingFolder, copying + name("a.txt") + ")\n", readFailure + "can't rewrite method)\n"}},
      {"close", [](int n) { platform::faultFailCloses(n, platform::kErrOther); }, {"Temporary file failure\n"}},
  };
  for (const Fault& fault : faults) {
    std::set<std::string> seen;
    int result = -1;
    for (int n = 0; n < 200 && result != 0; ++n) {
      zipEngineDetachThread();  // no kept entry list: the archive is read every time
      ZipCall update(archive, files, ZIP_UPDATE);
      fault.arm(n);
      result = update.run();
      platform::faultReset();
      if (result == 0) break;
      const std::vector<std::string> errors = update.messages(11);
      ASSERT_EQ(1u, errors.size()) << fault.kind << " " << n;
      seen.insert(errors[0]);
      ASSERT_EQ(old, veld_test::readFile(archive)) << fault.kind << " " << n;
      ASSERT_EQ((std::vector<std::string>{"out.zip", "src"}), rootFiles()) << fault.kind << " " << n;
    }
    ASSERT_EQ(0, result) << fault.kind;
    EXPECT_EQ(fault.messages, seen) << fault.kind;
    Archive a = ziptest::readArchive(archive);
    ASSERT_EQ(0, a.result);
    EXPECT_EQ(4u, a.directory.entries.size()) << fault.kind;
    EXPECT_EQ(ziptest::textBytes(400 * 1024) + "c.txt", ziptest::entryData(a, *a.find(name("c.txt")))) << fault.kind;
    // Back to the first archive for the next kind.
    ASSERT_TRUE(veld_test::writeFile(archive, old));
  }
}

TEST_F(ZipFaults, AWriteFailureOfANewArchiveLeavesNothing) {
  platform::faultFailWrites(3, platform::kErrDiskFull);
  ZipCall call(archive, files);
  EXPECT_EQ(ZIP_ERR_WRITE, call.run());
  platform::faultReset();
  EXPECT_EQ(std::vector<std::string>{"src"}, rootFiles());
  ASSERT_EQ(1u, call.messages(11).size());
  EXPECT_EQ(0u, call.messages(11)[0].find("Output file write failure, possible disk full (was about to zip "));
}

namespace {

// Holds a file so that the engine cannot open it: a real lock under Windows; on Linux,
// which has none, the platform's fault seam refuses the open of that file (the
// engine's opens before it are counted).
class Lock {
 public:
  Lock(const std::string& path, int opensBefore) {
#ifdef _WIN32
    (void)opensBefore;
    platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareNone, &file_);
#else
    (void)path;
    platform::faultFailOpens(opensBefore, platform::kErrSharing);
#endif
  }
  ~Lock() {
    if (file_) platform::fileClose(file_);
    platform::faultReset();
  }

 private:
  platform::File* file_ = nullptr;
};

}  // namespace

TEST_F(ZipFaults, ANewFileThatCannotBeOpenedGives18AndEndsTheNewFiles) {
  int result;
  ZipCall call(archive, files);
  {
    // Before b.txt: the test of the archive path, the temporary file and a.txt.
    Lock lock(files[1], 3);
    result = call.run();
  }
  EXPECT_EQ(ZIP_ERR_OPEN, result);
  EXPECT_EQ(std::vector<std::string>{"could not open for reading: " + files[1]}, call.messages(12));
  EXPECT_EQ(std::vector<std::string>{"File not found or no read permission\n"}, call.messages(11));
  Archive a = ziptest::readArchive(archive);
  ASSERT_EQ(0, a.result);
  EXPECT_EQ((std::vector<std::string>{ziptest::internalNameOf(dir.path("src")) + "/", name("a.txt")}), a.names());
  EXPECT_EQ(ziptest::textBytes(400 * 1024) + "a.txt", ziptest::entryData(a, a.directory.entries[1]));
  EXPECT_EQ((std::vector<std::string>{"out.zip", "src"}), rootFiles());
}

TEST_F(ZipFaults, AnOldEntryWhoseFileCannotBeOpenedIsCopiedOver) {
  ZipCall first(archive, {files[0]});
  ASSERT_EQ(0, first.run());
  const Archive before = ziptest::readArchive(archive);
  ASSERT_TRUE(veld_test::writeFile(files[0], "changed"));
  // A fresh context, without the entry list the first call kept: the old archive is read.
  zipEngineDetachThread();
  int result;
  ZipCall again(archive, {files[0]}, ZIP_ADD);
  {
    // Before a.txt: reading the old archive, the test of its path, the temporary
    // file and the old archive opened for copying.
    Lock lock(files[0], 4);
    result = again.run();
  }
  EXPECT_EQ(ZIP_ERR_OPEN, result);
  EXPECT_EQ(std::vector<std::string>{"could not open for reading, will just copy entry over: " + name("a.txt")},
            again.messages(12));
  Archive a = ziptest::readArchive(archive);
  ASSERT_EQ(0, a.result);
  EXPECT_EQ(ziptest::textBytes(400 * 1024) + "a.txt", ziptest::entryData(a, *a.find(name("a.txt"))));
}

TEST_F(ZipFaults, AnArchiveThatCannotBeReadGives13AndStaysAsItWas) {
  ZipCall first(archive, {files[0]});
  ASSERT_EQ(0, first.run());
  const std::string old = veld_test::readFile(archive);
  zipEngineDetachThread();  // no kept entry list: the archive must be read
  int result;
  ZipCall update(archive, files, ZIP_UPDATE);
  {
    Lock lock(archive, 0);  // held by another program
    result = update.run();
  }
  EXPECT_EQ(ZIP_ERR_NAME, result);
  EXPECT_EQ(std::vector<std::string>{"Missing or empty Zip file (" + archive + ")\n"}, update.messages(11));
  EXPECT_EQ(old, veld_test::readFile(archive));
  EXPECT_EQ((std::vector<std::string>{"out.zip", "src"}), rootFiles());
}

TEST_F(ZipFaults, NoFreeTemporaryNameGives4) {
  struct Case {
    uint32_t id;
    char letter;
    const char* name;
  } cases[] = {{0, 'a', "00a00000"}, {37 * 3 + 20, 'b', "K3b00131"}, {123456789, 'z', "_9z56789"}};
  for (const Case& c : cases) EXPECT_EQ(c.name, zipengine::temporaryName(c.id, c.letter)) << c.id;

  const uint32_t id = platform::currentThreadId();
  for (char letter = 'a'; letter <= 'z'; ++letter)
    ASSERT_TRUE(veld_test::writeFile(dir.path(zipengine::temporaryName(id, letter)), "taken"));
  ZipCall call(archive, files);
  EXPECT_EQ(ZIP_ERR_MEMORY, call.run());
  EXPECT_EQ(std::vector<std::string>{"Out of memory (allocating temp filename)\n"}, call.messages(11));
  EXPECT_EQ(26u + 1u, rootFiles().size());  // the taken names and src: no archive
}

TEST_F(ZipFaults, ATemporaryFileOnAnotherDriveIsCopiedIntoPlace) {
  // /dev/shm is another file system on Linux (Z:\dev\shm under Wine): the move
  // cannot be done and the engine copies the file.
  uint32_t attributes = 0;
  if (platform::fileAttributes("Z:\\dev\\shm", &attributes) != 0) GTEST_SKIP() << "no /dev/shm";
  int step = 0;
  for (int32_t function : {ZIP_ADD, ZIP_UPDATE}) {
    ZipCall call(archive, files, function);
    call.record.pathForTempFlag = 1;
    call.record.lpszTempPath = "Z:\\dev\\shm";
    ASSERT_TRUE(veld_test::writeFile(files[2], "newer " + std::to_string(function)));
    ASSERT_TRUE(ziptest::setFileTime(files[2], 100 + 10 * ++step));
    ASSERT_EQ(0, call.run()) << function;
    Archive a = ziptest::readArchive(archive);
    ASSERT_EQ(0, a.result);
    EXPECT_EQ(4u, a.directory.entries.size());
    EXPECT_EQ("newer " + std::to_string(function), ziptest::entryData(a, *a.find(name("c.txt"))));
    for (char letter = 'a'; letter <= 'c'; ++letter) {
      std::string temp = "Z:\\dev\\shm\\" + zipengine::temporaryName(platform::currentThreadId(), letter);
      EXPECT_NE(0, platform::fileAttributes(temp.c_str(), &attributes)) << temp;
    }
  }
}
