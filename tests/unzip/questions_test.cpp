// The questions of an extraction go to the questions the program installed, for the
// owner window it set, instead of a dialog or a box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scripted_questions.h"
#include "tests/unzip/unzip_fixture.h"

using unzip_test::ArchiveFolder;
using unzip_test::TestMember;
using veld_test::readFile;
using veld_test::ScriptedQuestions;

namespace {

TestMember member(const char* name) {
  TestMember m;
  m.name = name;
  m.data = std::string("new ") + name;
  return m;
}

TEST(UnzipQuestions, TheProgramsQuestionsAnswerForItsWindow) {
  int window = 0;  // any address stands for the program's window
  ScriptedQuestions questions(&window);
  questions.answers = {archive::kAnswerYes, archive::kAnswerNo, archive::kAnswerRename, archive::kAnswerCancel};
  ArchiveFolder folder({member("a.txt"), member("b.txt"), member("c.txt"), member("d.txt")});
  const std::string out = folder.path("out");
  platform::directoryCreate(out.c_str());
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) veld_test::writeFile(out + "\\" + name, "old");
  questions.renameTo = out + "\\c2.txt";
  UNZIPCMDSTRUCT record = unzip_test::installerRecord(UNZIP_EXTRACT, folder.archive());
  record.lpszFilespec = "*.*";
  record.lpszDestination = out.c_str();
  record.overWriteFlag = 0;
  record.quietFlag = 0;

  EXPECT_EQ(48, unzipExecute(&record));

  const std::string exists = " exists, do you want to overwrite it?";
  const std::vector<std::string> expected = {
      "overwrite Varnok UnZIP Warning!: " + out + "\\a.txt" + exists,
      "overwrite Varnok UnZIP Warning!: " + out + "\\b.txt" + exists,
      "overwrite Varnok UnZIP Warning!: " + out + "\\c.txt" + exists,
      "rename Varnok Rename Request: " + out + "\\c.txt",
      "overwrite Varnok UnZIP Warning!: " + out + "\\d.txt" + exists,
      "box Varnok UnZIP Alert: Varnok UnZIP Error: User cancelled this operation \n",
  };
  std::vector<std::string> asked;
  for (const ScriptedQuestions::Asked& a : questions.asked) {
    asked.push_back(a.kind + " " + a.caption + ": " + a.text);
    EXPECT_EQ(static_cast<void*>(&window), a.owner) << a.kind;
  }
  EXPECT_EQ(expected, asked);
  EXPECT_EQ("new a.txt", readFile(out + "\\a.txt"));
  EXPECT_EQ("old", readFile(out + "\\b.txt"));
  EXPECT_EQ("old", readFile(out + "\\c.txt"));
  EXPECT_EQ("new c.txt", readFile(out + "\\c2.txt"));
  EXPECT_EQ("old", readFile(out + "\\d.txt"));
}

TEST(UnzipQuestions, QuietCallsAndCallbackAnswersAskNothing) {
  ScriptedQuestions questions(nullptr);
  ArchiveFolder folder({member("a.txt")});
  veld_test::writeFile(folder.path("a.txt"), "old");
  UNZIPCMDSTRUCT record = unzip_test::installerRecord(UNZIP_EXTRACT, folder.archive());
  record.lpszFilespec = "a.txt";
  record.lpszDestination = folder.folder().c_str();
  record.overWriteFlag = 0;
  EXPECT_EQ(49, unzipExecute(&record));  // quiet: skipped without a question

  unzip_test::MessageLog log;
  log.attach(&record);
  log.answers = {IDYES};
  EXPECT_EQ(0, unzipExecute(&record));
  EXPECT_EQ("new a.txt", readFile(folder.path("a.txt")));
  EXPECT_EQ(1u, log.shown.size());
  EXPECT_TRUE(questions.asked.empty());
}

// The silent call gives the codes unzipExecute gives, but never asks or shows: not even
// when the record is not quiet and has a message callback.
TEST(UnzipQuestions, SilentCallsNeitherAskNorShow) {
  ScriptedQuestions questions(nullptr);
  ArchiveFolder folder({member("a.txt"), member("b.txt")});
  veld_test::writeFile(folder.path("a.txt"), "old");
  UNZIPCMDSTRUCT record = unzip_test::installerRecord(UNZIP_EXTRACT, folder.archive());
  record.lpszDestination = folder.folder().c_str();
  record.overWriteFlag = 0;
  unzip_test::MessageLog log;
  log.attach(&record);
  log.answers = {IDYES, IDYES};
  struct Case {
    const char* filespec;
    int32_t code;
    int32_t count;
  } cases[] = {
      {"a.txt", 49, 0},         // an existing target is skipped
      {"b.txt", 0, 1},          // a new one is written
      {"missing.txt", 11, -1},  // a failure is returned, not shown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filespec);
    record.lpszFilespec = c.filespec;
    record.returnCount = -1;
    EXPECT_EQ(c.code, unzipExecuteSilently(&record));
    EXPECT_EQ(c.count, record.returnCount);
  }
  EXPECT_EQ("old", readFile(folder.path("a.txt")));
  EXPECT_EQ("new b.txt", readFile(folder.path("b.txt")));
  EXPECT_TRUE(log.shown.empty());
  EXPECT_TRUE(questions.asked.empty());

  record.lpszFilespec = "a.txt";
  EXPECT_EQ(0, unzipExecute(&record));  // the same record, not silent: asked and answered
  EXPECT_EQ("new a.txt", readFile(folder.path("a.txt")));
  EXPECT_EQ(1u, log.shown.size());
}

}  // namespace
