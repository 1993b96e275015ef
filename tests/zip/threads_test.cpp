// Compressing on several threads changes nothing a caller sees: for each kind of
// input the archive, the status reports and the messages of a call with several
// threads are those of the same call with one, and so are its failures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <dirent.h>
#endif

#include "platform/faults.h"
#include "zip_fixture.h"

using ziptest::Archive;
using ziptest::Status;
using ziptest::ZipCall;

namespace ziptest {
bool operator==(const Status& a, const Status& b) { return a.text == b.text && a.percent == b.percent; }
}  // namespace ziptest

namespace {

// More threads than this machine may have processors: the threads then also wait
// for each other's blocks.
constexpr int kManyThreads = 5;

// What one call showed its caller.
struct Outcome {
  int result = -1;
  std::string archive;
  std::vector<Status> major, minor;
  std::vector<std::string> errors, warnings;
  std::vector<std::string> files;  // of the call's directory (no temporary file left)
};

void expectSame(const Outcome& one, const Outcome& many, const std::string& what) {
  EXPECT_EQ(one.result, many.result) << what;
  EXPECT_TRUE(one.archive == many.archive) << what << ": the archives differ";
  EXPECT_TRUE(one.major == many.major) << what << ": major reports differ";
  EXPECT_TRUE(one.minor == many.minor) << what << ": minor reports differ";
  EXPECT_EQ(one.errors, many.errors) << what;
  EXPECT_EQ(one.warnings, many.warnings) << what;
  EXPECT_EQ(one.files, many.files) << what;
}

#ifndef _WIN32
size_t runningThreads() {
  size_t count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* d = readdir(tasks))
      if (d->d_name[0] != '.') ++count;
    closedir(tasks);
  }
  return count;
}
#endif

class ZipThreads : public ::testing::Test {
 public:
  void SetUp() override { ASSERT_EQ(0, platform::directoryCreate(dir.path("src").c_str())); }
  void TearDown() override { platform::faultReset(); }

  std::string add(const std::string& name, const std::string& bytes) {
    files.push_back(dir.path("src\\") + name);
    EXPECT_TRUE(veld_test::writeFile(files.back(), bytes));
    EXPECT_TRUE(ziptest::setFileTime(files.back(), 0));
    return files.back();
  }

  // The call with `threads` threads, from the archive `old` ("" for none); prepare
  // changes the call or arms a fault just before it runs.
  Outcome run(int threads, const std::string& old, int function, int compFactor,
              const std::function<void(ZipCall&)>& prepare = nullptr) {
    platform::fileDelete(archive.c_str());
    if (!old.empty()) {
      EXPECT_TRUE(veld_test::writeFile(archive, old));
    }
    zipEngineDetachThread();  // no kept entry list: each call reads the old archive
    ZipCall call(archive, files, function);
    call.threads = threads;
    call.record.compFactor = compFactor;
#ifndef _WIN32
    const size_t before = runningThreads();
#endif
    if (prepare) prepare(call);
    Outcome o;
    o.result = call.run();
    platform::faultReset();
#ifndef _WIN32
    EXPECT_EQ(before, runningThreads()) << "a compressing thread outlived the call";
#endif
    o.archive = veld_test::readFile(archive);
    o.major = call.major;
    o.minor = call.minor;
    o.errors = call.messages(11);
    o.warnings = call.messages(12);
    o.files = ziptest::listDirectory(dir.path());
    return o;
  }

  veld_test::TempDirectory dir;
  std::string archive = dir.path("out.zip");
  std::vector<std::string> files;
};

struct Corpus {
  const char* name;
  std::function<void(ZipThreads&)> make;
  int compFactor;
};

// A file of kPieceSize and more is written with a provisional header; smaller ones
// in one go: the corpora have both.
const Corpus kCorpora[] = {
    {"empty files",
     [](ZipThreads& t) {
       for (int i = 0; i < 6; ++i) t.add("e" + std::to_string(i) + ".bin", "");
     },
     9},
    {"one large file", [](ZipThreads& t) { t.add("large.txt", ziptest::textBytes(3 * 1024 * 1024 + 17)); }, 9},
    {"many tiny files",
     [](ZipThreads& t) {
       for (int i = 0; i < 300; ++i) t.add("t" + std::to_string(i) + ".txt", std::string(i % 7, 'x') + "tiny");
     },
     9},
    {"incompressible data",
     [](ZipThreads& t) {
       t.add("r1.bin", ziptest::randomBytes(1200 * 1024, 1));
       t.add("r2.bin", ziptest::randomBytes(100 * 1024, 2));
       t.add("r3.bin", ziptest::randomBytes(256 * 1024, 3));
       t.add("mixed.bin", ziptest::randomBytes(300 * 1024, 4) + ziptest::textBytes(500 * 1024));
     },
     9},
    {"stored suffixes",
     [](ZipThreads& t) {
       t.add("a.zip", ziptest::textBytes(700 * 1024));
       t.add("b.arj", ziptest::textBytes(10 * 1024));
       t.add("c.txt", ziptest::textBytes(700 * 1024));
     },
     6},
};

}  // namespace

TEST_F(ZipThreads, EveryCorpusGivesTheSameArchiveAndReports) {
  for (const Corpus& corpus : kCorpora) {
    SCOPED_TRACE(corpus.name);
    veld_test::removeTree(dir.path("src"));
    ASSERT_EQ(0, platform::directoryCreate(dir.path("src").c_str()));
    files.clear();
    corpus.make(*this);
    const Outcome one = run(1, "", ZIP_ADD, corpus.compFactor);
    ASSERT_EQ(0, one.result);
    expectSame(one, run(kManyThreads, "", ZIP_ADD, corpus.compFactor), corpus.name);
    expectSame(one, run(2, "", ZIP_ADD, corpus.compFactor), corpus.name);
  }
}

TEST_F(ZipThreads, AnUpdateWithUnchangedAndChangedEntries) {
  for (int i = 0; i < 6; ++i) add("f" + std::to_string(i) + ".txt", ziptest::textBytes(300 * 1024 + i));
  ASSERT_EQ(0, run(1, "", ZIP_ADD, 9).result);
  const std::string old = veld_test::readFile(archive);
  // Two changed (one of them smaller now), the others as they were, two new ones.
  add("g0.bin", ziptest::randomBytes(50 * 1024, 7));
  add("g1.txt", ziptest::textBytes(600 * 1024));
  ASSERT_TRUE(veld_test::writeFile(files[1], ziptest::textBytes(1000)));
  ASSERT_TRUE(ziptest::setFileTime(files[1], 100));
  ASSERT_TRUE(ziptest::setFileTime(files[4], 100));
  const Outcome one = run(1, old, ZIP_UPDATE, 9);
  ASSERT_EQ(0, one.result);
  EXPECT_NE(old, one.archive);
  expectSame(one, run(kManyThreads, old, ZIP_UPDATE, 9), "update");
}

TEST_F(ZipThreads, EveryWriteFailureGivesTheSameResult) {
  for (int i = 0; i < 3; ++i) add("f" + std::to_string(i) + ".txt", ziptest::textBytes(300 * 1024 + i));
  add("r.bin", ziptest::randomBytes(280 * 1024, 5));
  ASSERT_EQ(0, run(1, "", ZIP_ADD, 9).result);
  const std::string old = veld_test::readFile(archive);
  for (const std::string& f : files) ASSERT_TRUE(ziptest::setFileTime(f, 100));
  int result = -1;
  int n = 0;
  for (; n < 400 && result != 0; ++n) {
    auto arm = [n](ZipCall&) { platform::faultFailWrites(n, platform::kErrDiskFull); };
    const Outcome one = run(1, old, ZIP_UPDATE, 9, arm);
    result = one.result;
    if (result != 0) {
      EXPECT_EQ(old, one.archive) << n;
      EXPECT_EQ((std::vector<std::string>{"out.zip", "src"}), one.files) << n;
    }
    expectSame(one, run(kManyThreads, old, ZIP_UPDATE, 9, arm), "write failure " + std::to_string(n));
  }
  EXPECT_EQ(0, result);
  EXPECT_GT(n, 10);  // the sweep went through the entries' writes
}

TEST_F(ZipThreads, ACancelWhileThreadsWorkAheadLeavesTheOldArchive) {
  for (int i = 0; i < 5; ++i) add("f" + std::to_string(i) + ".txt", ziptest::textBytes(700 * 1024 + i));
  ASSERT_EQ(0, run(1, "", ZIP_ADD, 9).result);
  const std::string old = veld_test::readFile(archive);
  for (int at = 1; at <= 3; ++at) {
    auto cancel = [at](ZipCall& call) { call.cancelAtMajor = at; };
    const Outcome one = run(1, old, ZIP_ADD, 9, cancel);
    EXPECT_EQ(ZIP_ERR_ABORT, one.result);
    EXPECT_EQ(old, one.archive);
    expectSame(one, run(kManyThreads, old, ZIP_ADD, 9, cancel), "cancel at " + std::to_string(at));
  }
}

#ifdef _WIN32
TEST_F(ZipThreads, ALockedFileEndsTheNewFilesAlike) {
  for (int i = 0; i < 5; ++i) add("f" + std::to_string(i) + ".txt", ziptest::textBytes(300 * 1024 + i));
  platform::File* lock = nullptr;
  ASSERT_EQ(0, platform::fileOpen(files[2].c_str(), platform::kOpenRead, platform::kShareNone, &lock));
  const Outcome one = run(1, "", ZIP_ADD, 9);
  const Outcome many = run(kManyThreads, "", ZIP_ADD, 9);
  platform::fileClose(lock);
  EXPECT_EQ(ZIP_ERR_OPEN, one.result);
  EXPECT_EQ(std::vector<std::string>{"could not open for reading: " + files[2]}, one.warnings);
  expectSame(one, many, "locked file");
}
#endif
