// The command record: generations, the checks before any work, the final report, the
// re-entry guard, the life cycle and the diagnostic log.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <thread>

#include "platform/platform.h"
#include "tests/unzip/unzip_fixture.h"

using unzip_test::ArchiveFolder;
using unzip_test::installerRecord;
using unzip_test::MessageLog;
using unzip_test::TestMember;

namespace {

// A file, a folder entry and a file inside it, so counting gives 3 and index 3 is the first out of
// range.
std::vector<TestMember> threeMembers() {
  std::vector<TestMember> members(3);
  members[0].name = "a.txt";
  members[0].data = "alpha";
  members[1] = unzip_test::directoryMember("sub/");
  members[2].name = "sub/b.txt";
  members[2].data = "beta";
  return members;
}

TEST(UnzipRecord, AcceptsTheFourGenerationsAndRefusesOtherSizes) {
  ArchiveFolder folder(threeMembers());
  // Each real generation size must work; sizes near them (one less, two or four more) and 0 must
  // give 47 without doing the work.
  const struct {
    uint32_t size;
    int32_t code;
  } cases[] = {
      {UNZIP_GENERATION_SIZE_1, 0},
      {UNZIP_GENERATION_SIZE_2, 0},
      {UNZIP_GENERATION_SIZE_3, 0},
      {UNZIP_GENERATION_SIZE_4, 0},
      {0, 47},
      {UNZIP_GENERATION_SIZE_1 - 1, 47},
      {UNZIP_GENERATION_SIZE_2 + 2, 47},
      {UNZIP_GENERATION_SIZE_4 + 4, 47},
  };
  for (const auto& c : cases) {
    UNZIPCMDSTRUCT record = installerRecord(UNZIP_COUNTALL, folder.archive());
    record.structSize = c.size;
    // Preset to a value no count gives, so a success that never wrote returnCount would show.
    record.returnCount = -5;
    EXPECT_EQ(c.code, unzipExecute(&record)) << c.size;
    if (c.code == 0) {
      EXPECT_EQ(3, record.returnCount) << c.size;
    }
  }
#if defined(_WIN32) && !defined(_WIN64)
  // On 32-bit Windows the four record layouts are pinned to exact byte sizes, so a change to a
  // field shifts one of these and fails here.
  EXPECT_EQ(100u, UNZIP_GENERATION_SIZE_1);
  EXPECT_EQ(110u, UNZIP_GENERATION_SIZE_2);
  EXPECT_EQ(142u, UNZIP_GENERATION_SIZE_3);
  EXPECT_EQ(170u, UNZIP_GENERATION_SIZE_4);
#endif
}

TEST(UnzipRecord, ReportsAWrongSizeThroughTheCallerCallback) {
  MessageLog messages;
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_COUNTALL, "C:\\x.zip");
  messages.attach(&record);
  record.structSize = UNZIP_GENERATION_SIZE_3 + 8;  // 150 in 32 bits
  EXPECT_EQ(47, unzipExecute(&record));
  // Exactly one message: the size is refused before any other check can add a report.
  ASSERT_EQ(1u, messages.shown.size());
  EXPECT_EQ(11u, messages.shown[0].type);
  EXPECT_EQ("Varnok UnZIP Error: Command syntax error (UNZIPCMDSTRUCT Size is incorrect.)\n", messages.shown[0].text);
  EXPECT_EQ("Varnok UnZIP Alert", messages.shown[0].caption);
}

TEST(UnzipRecord, FieldsBeyondTheGenerationCountAsZero) {
  ArchiveFolder folder(threeMembers());
  MessageLog messages;
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_COUNTALL, folder.archive());
  messages.attach(&record);
  // These fields lie beyond generation 1. With structSize set to that generation, the call still
  // succeeds and counts all 3 members, so quietFlag, the sub-options and pZipInfoEx are taken as
  // zero.
  record.quietFlag = 1;
  record.wUnzipSubOptions = UNZIP_ONLY_8_3_NAMES;  // would hide nothing here: names are 8.3
  record.Function = UNZIP_COUNTMATCHING;
  record.lpszFilespec = "*.*";
  record.structSize = UNZIP_GENERATION_SIZE_1;
  record.pZipInfoEx = &record;  // beyond every generation but the fourth
  EXPECT_EQ(0, unzipExecute(&record));
  EXPECT_EQ(3, record.returnCount);
  // Generation 1 has no message callback: a failure must not reach it.
  record.lpszZIPFile = nullptr;
  // Set again to show that even an explicit quiet flag is not what keeps the report away; the
  // missing callback is.
  record.quietFlag = 1;
  EXPECT_EQ(47, unzipExecute(&record));
  EXPECT_TRUE(messages.shown.empty());
}

// name labels the failure output; prepare turns a fresh counting record into the request under
// test.
struct CheckCase {
  const char* name;
  void (*prepare)(UNZIPCMDSTRUCT*);
  int32_t code;
  const char* report;
};

TEST(UnzipRecord, ChecksEveryRequestBeforeWorking) {
  ArchiveFolder folder(threeMembers());
  // Static so the capture-less lambdas, which must convert to plain function pointers, can still
  // take its address.
  static ZipItemInfo info;
  const CheckCase cases[] = {
      {"no archive path", [](UNZIPCMDSTRUCT* r) { r->lpszZIPFile = nullptr; }, 47,
       "Command syntax error (ZIP filename not provided)"},
      {"empty archive path", [](UNZIPCMDSTRUCT* r) { r->lpszZIPFile = ""; }, 47,
       "Command syntax error (ZIP filename not provided)"},
      {"freshen and update", [](UNZIPCMDSTRUCT* r) { r->freshenFlag = r->updateFlag = 1; }, 47,
       "Command syntax error (Can't freshen and update at the same time)"},
      {"freshen without destination", [](UNZIPCMDSTRUCT* r) { r->freshenFlag = 1; }, 47,
       "Command syntax error (Need destination path when updating or freshening)"},
      {"update with short destination", [](UNZIPCMDSTRUCT* r) { r->updateFlag = 1, r->lpszDestination = "C"; }, 47,
       "Command syntax error (Destination path not complete)"},
      {"update with relative destination", [](UNZIPCMDSTRUCT* r) { r->updateFlag = 1, r->lpszDestination = "temp"; },
       47, "Command syntax error (Destination path must include drive letter)"},
      {"decrypt without key", [](UNZIPCMDSTRUCT* r) { r->decryptFlag = 1; }, 47,
       "Command syntax error (Decryption key not provided, or too long)"},
      {"decrypt with a long key",
       [](UNZIPCMDSTRUCT* r) {
         // Static so c_str() stays valid after prepare returns and while unzipExecute runs; 128
         // characters is refused as too long.
         static const std::string key(128, 'k');
         r->decryptFlag = 1, r->lpszDecryptCode = key.c_str();
       },
       47, "Command syntax error (Decryption key not provided, or too long)"},
      {"unknown function", [](UNZIPCMDSTRUCT* r) { r->Function = 99; }, 47,
       "Command syntax error (Unknown function requested)"},
      {"listing function", [](UNZIPCMDSTRUCT* r) { r->Function = 2; }, 47,
       "Command syntax error (Unknown function requested)"},
      {"count matching, no list", [](UNZIPCMDSTRUCT* r) { r->Function = 3; }, 11,
       "No files to test, extract, etc. (ZIP filename or filespec not provided)"},
      {"count matching, blank list", [](UNZIPCMDSTRUCT* r) { r->Function = 3, r->lpszFilespec = "  "; }, 47,
       "Command syntax error (ZIP filename or filespec empty)"},
      {"odd quotes", [](UNZIPCMDSTRUCT* r) { r->Function = 3, r->lpszFilespec = "\"a.txt b.txt"; }, 47,
       "Command syntax error (Double Quotes mismatched.)"},
      {"extract, no destination", [](UNZIPCMDSTRUCT* r) { r->Function = 8, r->index = 0; }, 47,
       "Command syntax error (Destination path not provided)"},
      {"extract, short destination", [](UNZIPCMDSTRUCT* r) { r->Function = 8, r->index = 0, r->lpszDestination = "C"; },
       47, "Command syntax error (Destination path not complete)"},
      {"extract, relative destination",
       [](UNZIPCMDSTRUCT* r) { r->Function = 8, r->index = 0, r->lpszDestination = "temp"; }, 47,
       "Command syntax error (Destination path must include drive letter)"},
      {"extract, no index", [](UNZIPCMDSTRUCT* r) { r->Function = 8, r->lpszDestination = "C:\\x"; }, 47,
       "Command syntax error (Item list not provided)"},
      {"extract, index too high",
       [](UNZIPCMDSTRUCT* r) { r->Function = 8, r->index = 3, r->lpszDestination = "C:\\x"; }, 25,
       "Index out of bounds (Index is too high)"},
      {"extract, nothing matches",
       [](UNZIPCMDSTRUCT* r) { r->Function = 8, r->lpszFilespec = "*.exe", r->lpszDestination = "C:\\x"; }, 11,
       "No files to test, extract, etc. (No items match filespec)"},
      {"info, index equal to the count", [](UNZIPCMDSTRUCT* r) { r->Function = 7, r->index = 3, r->zInfo = &info; }, 25,
       "Index out of bounds (Specified index is out of range)"},
      {"info, negative index", [](UNZIPCMDSTRUCT* r) { r->Function = 7, r->index = -1, r->zInfo = &info; }, 25,
       "Index out of bounds (Specified index is out of range)"},
      {"info, no info record", [](UNZIPCMDSTRUCT* r) { r->Function = 7, r->index = 0; }, 47, "Command syntax error "},
      {"info, both info records",
       [](UNZIPCMDSTRUCT* r) {
         // Raised to generation 4 so pZipInfoEx is read at all; with both info records given, the
         // request is refused.
         r->structSize = UNZIP_GENERATION_SIZE_4;
         r->Function = 7, r->index = 0, r->zInfo = &info, r->pZipInfoEx = &info;
       },
       47, "Command syntax error "},
      {"missing archive", [](UNZIPCMDSTRUCT* r) { r->lpszZIPFile = "C:\\no such folder\\none.zip"; }, 9,
       "File not found (Problem opening ZIP file)"},
  };
  // Each case starts from a new record and log, and must yield exactly one report, the one in its
  // row.
  for (const CheckCase& c : cases) {
    MessageLog messages;
    UNZIPCMDSTRUCT record = installerRecord(UNZIP_COUNTALL, folder.archive());
    messages.attach(&record);
    c.prepare(&record);
    EXPECT_EQ(c.code, unzipExecute(&record)) << c.name;
    EXPECT_EQ(std::string("Varnok UnZIP Error: ") + c.report + "\n", messages.lastError()) << c.name;
    EXPECT_EQ(1u, messages.shown.size()) << c.name;
  }
  // No case got as far as writing: the scratch folder holds only the archive.
  EXPECT_EQ(std::vector<std::string>{"test.zip"}, folder.tree());
}

TEST(UnzipRecord, NullRecordAndQuietFailures) {
#ifndef _WIN32
  // Without a record there is no quiet flag: the report is shown (on Linux, to the
  // standard error stream).
  EXPECT_EQ(47, unzipExecute(nullptr));
#endif
  // With quietFlag set, the failure still returns its code (9 here), but the callback receives
  // nothing.
  MessageLog messages;
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_COUNTALL, "C:\\no such folder\\none.zip");
  messages.attach(&record);
  record.quietFlag = 1;
  EXPECT_EQ(9, unzipExecute(&record));
  EXPECT_TRUE(messages.shown.empty());
}

// Shared between the test and the callback through lpMajorUserData. inner stays -1 unless the
// callback ran, so a 45 proves it ran and was refused.
struct Reentry {
  std::string archive;
  int32_t inner = -1;
  MessageLog messages;
};

// Runs as the major-status callback during the outer extraction and starts a second call on the
// same thread while the first is busy. It returns 0, and the outer call still ends with 0.
int32_t ARCHIVE_CALLBACK reenter(const char*, uint32_t, void* userData) {
  Reentry* r = static_cast<Reentry*>(userData);
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_COUNTALL, r->archive);
  r->messages.attach(&record);
  r->inner = unzipExecute(&record);
  return 0;
}

TEST(UnzipRecord, RefusesReentryFromInsideACallback) {
  ArchiveFolder folder(threeMembers());
  Reentry reentry;
  reentry.archive = folder.archive();
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_EXTRACT, folder.archive());
  const std::string destination = folder.path("out");
  record.lpszFilespec = "a.txt";
  record.lpszDestination = destination.c_str();
  record.lpMajorStatus = reenter;
  record.lpMajorUserData = &reentry;
  EXPECT_EQ(0, unzipExecute(&record));
  EXPECT_EQ(45, reentry.inner);
  EXPECT_EQ("Varnok UnZIP Error: Busy, can't re-enter now (Re-entry not permitted)\n", reentry.messages.lastError());
  // The busy flag is down again after the call.
  UNZIPCMDSTRUCT again = installerRecord(UNZIP_COUNTALL, folder.archive());
  EXPECT_EQ(0, unzipExecute(&again));
}

TEST(UnzipLifeCycle, StartsAttachesAndCreatesContextsOnDemand) {
  // A repeated startup also returns 1. The second detach returns 0 because this thread's context
  // is already gone.
  EXPECT_EQ(1, unzipEngineStartup(nullptr));
  EXPECT_EQ(1, unzipEngineStartup(nullptr));
  EXPECT_EQ(1, unzipEngineAttachThread());
  EXPECT_EQ(1, unzipEngineDetachThread());
  EXPECT_EQ(0, unzipEngineDetachThread());
  ArchiveFolder folder(threeMembers());
  int32_t code = -1, count = -1;
  // A worker thread that never attached gets its context on its first call.
  std::thread worker([&] {
    UNZIPCMDSTRUCT record = installerRecord(UNZIP_COUNTALL, folder.archive());
    code = unzipExecute(&record);
    count = record.returnCount;
    // Pairs the context that was created on demand for this thread.
    unzipEngineDetachThread();
  });
  worker.join();
  EXPECT_EQ(0, code);
  EXPECT_EQ(3, count);
  // After shutdown, attaching fails with 0 until the engine is started again.
  EXPECT_EQ(1, unzipEngineShutdown());
  EXPECT_EQ(0, unzipEngineAttachThread());  // not started
}

// The log lives in the Windows directory and grows across runs. The "<error N>" text means no log
// yet, which is treated as empty. The function returns what follows offset from, or "" when the
// log is no longer; for example, from 1000 with a 1400-byte log gives the last 400 bytes.
std::string logTail(size_t from) {
  char directory[platform::kMaxPath];
  platform::windowsDirectory(directory, sizeof directory);
  std::string text = veld_test::readFile(std::string(directory) + "\\ARCDIAG.LOG");
  if (text.compare(0, 7, "<error ") == 0) text.clear();  // no log yet
  return from < text.size() ? text.substr(from) : "";
}

TEST(UnzipDiagnosticLog, AppendsTheRecordAndTheResponseWhenSwitchedOn) {
  // Measured first so only what this call appends is searched.
  const size_t before = logTail(0).size();
  UNZIPCMDSTRUCT record = installerRecord(UNZIP_COUNTALL, "C:\\no such folder\\none.zip");
  record.diagnosticFlag = 1;
  EXPECT_EQ(9, unzipExecute(&record));
  const std::string log = logTail(before);
  for (const char* expected : {"--- Varnok UnZIP Diagnostic Log [DLL/SLL] - Version: ", "Function: 1 \r\n",
                               "C:\\no such folder\\none.zip\r\n", "quietFlag: 1 \r\n", "wUnzipSubOptions: 0000 \r\n",
                               "Varnok UnZIP Error: File not found (Problem opening ZIP file)\n",
                               "Varnok UnZIP Response: 9 File not found \r\n", "returnCount: 0 \r\n"})
    EXPECT_NE(std::string::npos, log.find(expected)) << expected << "\nin:\n" << log;
  // Switched off, nothing is added.
  const size_t after = logTail(0).size();
  record.diagnosticFlag = 0;
  EXPECT_EQ(9, unzipExecute(&record));
  // With diagnosticFlag at 0, the same failing call must add no "UnZIP" text after the size
  // measured just before.
  EXPECT_EQ(std::string::npos, logTail(after).find("UnZIP"));
}

}  // namespace
