// The command interface: record generations, function codes, refused options, the
// re-entrance guard, callback conventions, the lifecycle and the final error report.
#include <gtest/gtest.h>

#include <stddef.h>
#include <string.h>

#include <thread>

#include "archive/zip/zip_record.h"
#include "archive/zip/zip_request.h"
#include "tests/support/scripted_questions.h"
#include "zip_fixture.h"

using ziptest::ZipCall;

namespace {

// Each test gets a fresh temporary directory holding a.txt with "hello\r\n", and an out.zip path
// that does not exist yet.
class ZipCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    file = dir.path("a.txt");
    ASSERT_TRUE(veld_test::writeFile(file, "hello\r\n"));
    archive = dir.path("out.zip");
  }
  veld_test::TempDirectory dir;
  std::string file, archive;
};

}  // namespace

// Each record size must equal the end of its generation's last field. conventionOfSize maps the
// four sizes to 100, 200, 300 and 500 and any other size to 0.
TEST(ZipRecord, GenerationsEndAtTheirLastField) {
  // The 32-bit layout is checked at compile time in the Win32 build (zip_command.h);
  // here each size must be the end of that generation's last field, in either build.
  struct Case {
    size_t size, end;
    int convention;
  } cases[] = {
      {ZIPCOMMAND_SIZE_GEN1, offsetof(ZIPCOMMAND, lpszEncryptCode) + sizeof(void*), 100},
      {ZIPCOMMAND_SIZE_GEN2, offsetof(ZIPCOMMAND, wZipSubOptions) + 2, 200},
      {ZIPCOMMAND_SIZE_GEN3, offsetof(ZIPCOMMAND, lMemBlockSize) + 4, 300},
      {ZIPCOMMAND_SIZE_GEN4, offsetof(ZIPCOMMAND, lResv8) + 4, 500},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.end, c.size);
    EXPECT_EQ(c.convention, zipengine::conventionOfSize(static_cast<uint32_t>(c.size)));
  }
  // With 4-byte pointers the sizes are fixed at 148, 160, 188 and 220 bytes.
  if (sizeof(void*) == 4) {
    EXPECT_EQ(148u, ZIPCOMMAND_SIZE_GEN1);
    EXPECT_EQ(160u, ZIPCOMMAND_SIZE_GEN2);
    EXPECT_EQ(188u, ZIPCOMMAND_SIZE_GEN3);
    EXPECT_EQ(220u, ZIPCOMMAND_SIZE_GEN4);
  }
  // Values near the real sizes, such as 147, 150 and 221, are refused like 0 and 0xFFFFFFFF, so
  // only exact sizes count.
  for (uint32_t other : {0u, 4u, 147u, 150u, 221u, 0xFFFFFFFFu}) EXPECT_EQ(0, zipengine::conventionOfSize(other)) << other;
}

TEST(ZipRecord, MissingFieldsOfAnOlderGenerationAreZero) {
  ZIPCOMMAND caller;
  // Filling with 0xAB makes any field that copyRecord left uncleared show up as a non-zero value
  // in the full copy.
  memset(&caller, 0xAB, sizeof caller);
  caller.structSize = ZIPCOMMAND_SIZE_GEN1;
  ZIPCOMMAND full;
  ASSERT_TRUE(zipengine::copyRecord(&caller, &full));
  EXPECT_EQ(nullptr, full.lpMessageDisplay);
  EXPECT_EQ(0, full.wZipSubOptions);
  EXPECT_EQ(0, full.lResv8);
  // Fields inside the first generation are taken from the caller unchanged.
  EXPECT_EQ(caller.lpszEncryptCode, full.lpszEncryptCode);
}

TEST_F(ZipCommand, EachGenerationWorksAndOtherSizesAreRefused) {
  struct Case {
    uint32_t size;
    int expected;
  } cases[] = {
      {static_cast<uint32_t>(ZIPCOMMAND_SIZE_GEN1), 0}, {static_cast<uint32_t>(ZIPCOMMAND_SIZE_GEN2), 0},
      {static_cast<uint32_t>(ZIPCOMMAND_SIZE_GEN3), 0}, {static_cast<uint32_t>(ZIPCOMMAND_SIZE_GEN4), 0},
      {150, ZIP_ERR_PARMS}, {0x7FFFFFFF, ZIP_ERR_PARMS},
  };
  for (const Case& c : cases) {
    ZipCall call(archive, {file});
    call.record.structSize = c.size;
    call.record.quietFlag = 1;
    EXPECT_EQ(c.expected, call.run()) << c.size;
    // The archive is deleted so every case creates it afresh instead of meeting the previous
    // case's file.
    platform::fileDelete(archive.c_str());
  }
#ifndef _WIN32
  // A size too small to hold even the quiet flag: the error is shown (on Linux, on
  // the error stream; under Windows a box would wait for a click).
  ZipCall tiny(archive, {file});
  tiny.record.structSize = 0;
  tiny.record.quietFlag = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ZIP_ERR_PARMS, tiny.run());
  EXPECT_EQ("Varnok ZIP Error: Invalid control parameters\n\n", testing::internal::GetCapturedStderr());
#endif
}

TEST_F(ZipCommand, UnknownSizeShowsTheErrorUnlessQuiet) {
  // The callback of a record of unknown size is never read: the error goes to a
  // message box, which on Linux is a line on the error stream (under Windows it would
  // wait for a click, so only the quiet call runs there).
#ifndef _WIN32
  ZipCall call(archive, {file});
  call.record.structSize = 150;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ZIP_ERR_PARMS, call.run());
  EXPECT_EQ("Varnok ZIP Error: Invalid control parameters\n\n", testing::internal::GetCapturedStderr());
  // The callback of a record with unknown size is never called, so nothing reaches call.shown.
  EXPECT_TRUE(call.shown.empty());
#endif
  ZipCall quiet(archive, {file});
  quiet.record.structSize = 150;
  quiet.record.quietFlag = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ZIP_ERR_PARMS, quiet.run());
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_TRUE(quiet.shown.empty());
}

TEST_F(ZipCommand, ErrorBoxesGoToTheProgramsQuestionsForItsWindow) {
  int window = 0;  // any address stands for the program's window
  // With a questions object set up for a window, the error box is recorded as one "box" question
  // owned by that window instead of going to the error stream.
  veld_test::ScriptedQuestions questions(&window);
  ZipCall call(archive, {file});
  call.record.structSize = 150;
  EXPECT_EQ(ZIP_ERR_PARMS, call.run());
  ASSERT_EQ(1u, questions.asked.size());
  EXPECT_EQ("box", questions.asked[0].kind);
  EXPECT_EQ(static_cast<void*>(&window), questions.asked[0].owner);
  EXPECT_EQ("Varnok ZIP Error", questions.asked[0].caption);
  EXPECT_EQ("Invalid control parameters\n", questions.asked[0].text);
}

// Every refused case must return ZIP_ERR_PARMS with exactly one message and must not create the
// archive.
TEST_F(ZipCommand, FunctionsOutsideTheTableAndRefusedOptionsGive16) {
  struct Case {
    const char* what;
    void (*set)(ZIPCOMMAND*);
    const char* error;
  } cases[] = {
      {"function 0", [](ZIPCOMMAND* r) { r->Function = 0; }, "Invalid control parameters\n"},
      {"function 8", [](ZIPCOMMAND* r) { r->Function = 8; }, "Invalid control parameters\n"},
      {"memory to memory", [](ZIPCOMMAND* r) { r->Function = ZIP_MEMTOMEM; }, "Invalid control parameters\n"},
      {"memory to file without callback", [](ZIPCOMMAND* r) { r->Function = ZIP_MEMTOFILE; },
       "Invalid control parameters\n"},
      {"no archive path", [](ZIPCOMMAND* r) { r->lpszZIPFile = nullptr; }, "Invalid control parameters\n"},
      {"delete with recursion",
       [](ZIPCOMMAND* r) {
         r->Function = ZIP_DELETE;
         r->recurseFlag = 1;
       },
       "Invalid control parameters (invalid option(s) used with ZIP_DELETE)\n"},
      {"delete with a comment",
       [](ZIPCOMMAND* r) {
         r->Function = ZIP_DELETE;
         r->addCommentFlag = 1;
       },
       "Invalid control parameters (invalid option(s) used with ZIP_DELETE)\n"},
      {"Deflate64", [](ZIPCOMMAND* r) { r->compFactor = 19; }, "Invalid control parameters\n"},
      {"encryption", [](ZIPCOMMAND* r) { r->encryptFlag = 1; }, "Invalid control parameters\n"},
      {"spanning", [](ZIPCOMMAND* r) { r->wMultiVolControl = 1; }, "Invalid control parameters\n"},
      {"grow in place", [](ZIPCOMMAND* r) { r->growExistingFlag = 1; }, "Invalid control parameters\n"},
      {"move", [](ZIPCOMMAND* r) { r->deleteOriginalFlag = 1; }, "Invalid control parameters\n"},
      {"temporary path missing", [](ZIPCOMMAND* r) { r->pathForTempFlag = 1; }, "Invalid control parameters\n"},
  };
  for (const Case& c : cases) {
    ZipCall call(archive, {file});
    c.set(&call.record);
    EXPECT_EQ(ZIP_ERR_PARMS, call.run()) << c.what;
    EXPECT_EQ(std::vector<std::string>{c.error}, call.messages(11)) << c.what;
    uint32_t attributes = 0;
    EXPECT_EQ(platform::kErrNotFound, platform::fileAttributes(archive.c_str(), &attributes)) << c.what;
  }
}

TEST_F(ZipCommand, ErrorsUseTheirCaptionAndAreShownOnceUnlessQuiet) {
  // A missing input still returns ZIP_ERR_NONE, but the "Nothing to do!" message naming the
  // archive reaches the callback once, with type 11 and the error caption.
  ZipCall call(archive, {dir.path("missing.txt")});
  call.record.noDirectoryEntriesFlag = 1;
  EXPECT_EQ(ZIP_ERR_NONE, call.run());
  ASSERT_EQ(1u, call.shown.size());
  EXPECT_EQ(11u, call.shown[0].type);
  EXPECT_EQ("Varnok ZIP Error", call.shown[0].caption);
  EXPECT_EQ("Nothing to do! (" + archive + ")\n", call.shown[0].text);

  ZipCall quiet(archive, {dir.path("missing.txt")});
  quiet.record.noDirectoryEntriesFlag = 1;
  quiet.record.quietFlag = 1;
  EXPECT_EQ(ZIP_ERR_NONE, quiet.run());
  EXPECT_TRUE(quiet.shown.empty());
}

TEST_F(ZipCommand, ReEntryFromACallbackReturns1AtOnce) {
  // The callback lambda takes no captures, so the state it shares with the test is kept in
  // statics.
  static int inner = -1;
  static std::string innerArchive, innerFile;
  innerArchive = dir.path("inner.zip");
  innerFile = file;
  inner = -1;
  ZipCall call(archive, {file});
  call.onMajor = [](ZipCall*) -> int32_t {
    // The check makes the nested call run only once, however often the outer call reports
    // progress.
    if (inner == -1) {
      ZipCall again(innerArchive, {innerFile});
      inner = again.run();
      EXPECT_EQ(std::vector<std::string>{"Busy, can't re-enter now\n"}, again.messages(11));
    }
    return 0;
  };
  EXPECT_EQ(0, call.run());
  EXPECT_EQ(ZIP_ERR_BUSY, inner);
  uint32_t attributes = 0;
  // The refused inner call must not have created inner.zip.
  EXPECT_NE(0, platform::fileAttributes(innerArchive.c_str(), &attributes));
  // The guard is released: the thread can call again.
  ZipCall next(archive, {file}, ZIP_UPDATE);
  EXPECT_EQ(0, next.run());
}

// A record of the first generation ignores the callback's request to stop and builds the archive.
// Later generations abort, leave no archive and leave no temporary file.
TEST_F(ZipCommand, OnlyConvention200AndLaterCanCancel) {
  struct Case {
    uint32_t size;
    int expected;
  } cases[] = {
      {static_cast<uint32_t>(ZIPCOMMAND_SIZE_GEN1), 0},
      {static_cast<uint32_t>(ZIPCOMMAND_SIZE_GEN2), ZIP_ERR_ABORT},
      {static_cast<uint32_t>(ZIPCOMMAND_SIZE_GEN3), ZIP_ERR_ABORT},
      {static_cast<uint32_t>(ZIPCOMMAND_SIZE_GEN4), ZIP_ERR_ABORT},
  };
  for (const Case& c : cases) {
    ZipCall call(archive, {file});
    call.record.structSize = c.size;
    call.record.quietFlag = 1;
    call.onMajor = [](ZipCall*) -> int32_t { return 1; };
    EXPECT_EQ(c.expected, call.run()) << c.size;
    uint32_t attributes = 0;
    EXPECT_EQ(c.expected == 0 ? 0 : platform::kErrNotFound, platform::fileAttributes(archive.c_str(), &attributes));
    platform::fileDelete(archive.c_str());
    // A cancelled call leaves no temporary file behind.
    EXPECT_EQ(std::vector<std::string>{"a.txt"}, ziptest::listDirectory(dir.path())) << c.size;
  }
}

TEST_F(ZipCommand, AnAddCommandUpdatesAnArchiveThatExists) {
  // Each path is quoted and the paths are separated by a blank, so "b c.txt" keeps its blank as
  // one item.
  const std::string items = zipengine::quotedItemList({file, dir.path("b c.txt")});
  EXPECT_EQ("\"" + file + "\" \"" + dir.path("b c.txt") + "\"", items);
  ZIPCOMMAND command;
  memset(&command, 0xAB, sizeof command);
  // The record filled with 0xAB shows that fillAddCommand sets every field the checks below read.
  zipengine::fillAddCommand(&command, archive.c_str(), items.c_str());
  EXPECT_EQ(ZIP_ADD, command.Function);
  EXPECT_EQ(static_cast<uint32_t>(ZIPCOMMAND_SIZE_GEN3), command.structSize);
  EXPECT_EQ(9, command.compFactor);
  EXPECT_EQ(0, command.quietFlag);
  EXPECT_EQ(nullptr, command.lpMessageDisplay);
  command.quietFlag = 1;
  ASSERT_EQ(0, zipExecute(&command));
  zipengine::fillAddCommand(&command, archive.c_str(), items.c_str());
  // The same call gives ZIP_UPDATE once the archive exists.
  EXPECT_EQ(ZIP_UPDATE, command.Function);
  // EXPECT_EQ on char pointers compares addresses, so the record holds the caller's strings rather
  // than copies.
  EXPECT_EQ(archive.c_str(), command.lpszZIPFile);
  EXPECT_EQ(items.c_str(), command.lpszItemList);
}

TEST(ZipLifecycle, StartAttachDetachShutdown) {
  // A second startup also returns 1. A detach with no context left returns 0, and after shutdown
  // an attach returns 0.
  EXPECT_EQ(1, zipEngineStartup(nullptr));
  EXPECT_EQ(1, zipEngineStartup(nullptr));
  EXPECT_EQ(1, zipEngineAttachThread());
  EXPECT_EQ(1, zipEngineDetachThread());
  EXPECT_EQ(0, zipEngineDetachThread());
  EXPECT_EQ(1, zipEngineShutdown());
  EXPECT_EQ(0, zipEngineAttachThread());
}

TEST_F(ZipCommand, DetachInsideACallIsRefusedAndACallWithoutContextGetsOne) {
  static int detached = -1;
  // Starts with no context on this thread, so the call has to create one.
  zipEngineDetachThread();
  ZipCall call(archive, {file});
  call.onMajor = [](ZipCall*) -> int32_t {
    // A detach from inside a running call is refused with 0.
    if (detached == -1) detached = zipEngineDetachThread();
    return 0;
  };
  EXPECT_EQ(0, call.run());
  EXPECT_EQ(0, detached);
  // Returning 1 here shows the call left behind a context it created for the thread.
  EXPECT_EQ(1, zipEngineDetachThread());
}

TEST_F(ZipCommand, TwoThreadsWorkAtTheSameTimeOnTwoArchives) {
  // Every thread has its own context and busy flag: neither call is refused as a re-entry.
  std::string second = dir.path("second.zip");
  int results[2] = {-1, -1};
  std::thread a([&] {
    ZipCall call(archive, {file});
    results[0] = call.run();
    // Each thread detaches its own context before it ends.
    zipEngineDetachThread();
  });
  std::thread b([&] {
    ZipCall call(second, {file});
    results[1] = call.run();
    zipEngineDetachThread();
  });
  a.join();
  b.join();
  EXPECT_EQ(0, results[0]);
  EXPECT_EQ(0, results[1]);
  // Both archives hold the same entry names, so neither thread's work was disturbed by the other.
  EXPECT_EQ(ziptest::readArchive(archive).names(), ziptest::readArchive(second).names());
}
