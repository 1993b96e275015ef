/*
 * Helpers shared by the unzip tests: installerRecord fills a zeroed record, MessageLog takes over
 * the engine's message callback through attach and answers from a script, and ArchiveFolder writes
 * an archive into a scratch folder so a test can check results beside it.
 */
#include "tests/unzip/unzip_fixture.h"

#include <string.h>


#include "archive/common/message_display.h"
#include "platform/platform.h"

namespace unzip_test {
namespace {

// Logs each shown message with copies of its text and caption, then returns the next scripted
// answer; once the answers run out, every further message gets 1.
int32_t ARCHIVE_CALLBACK recordMessage(uint32_t type, uint32_t style, int32_t, int32_t, char* text, const char* caption,
                                       void* userData) {
  MessageLog* log = static_cast<MessageLog*>(userData);
  if (type == archive::kMessageTextLookup) return 0;  // kept as it is
  log->shown.push_back(Shown{type, style, text, caption});
  return log->next < log->answers.size() ? log->answers[log->next++] : 1;
}

}  // namespace

UNZIPCMDSTRUCT installerRecord(int function, const char* archive) {
  UNZIPCMDSTRUCT record;
  memset(&record, 0, sizeof record);
  record.structSize = UNZIP_GENERATION_SIZE_3;
  record.Function = function;
  record.lpszZIPFile = archive;
  record.index = -1;
  record.overWriteFlag = 1;
  record.quietFlag = 1;
  record.noDirectoryNamesFlag = 1;
  record.recurseFlag = 1;
  return record;
}

// Every seventh byte (i = 0, 7, 14, ...) takes bits 16 to 23 of a linear congruential sequence,
// and the rest cycle through 'a' to 'm', so the data has parts that compress well and parts that
// compress poorly.
std::string largeData(size_t size) {
  std::string data(size, '\0');
  uint32_t x = 12345;
  for (size_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    data[i] = static_cast<char>(i % 7 == 0 ? (x >> 16) : 'a' + i % 13);
  }
  return data;
}

void MessageLog::attach(UNZIPCMDSTRUCT* record) {
  record->lpMessageDisplay = recordMessage;
  record->lpMessageDisplayData = this;
  record->quietFlag = 0;
}

std::string MessageLog::lastError() const {
  for (size_t i = shown.size(); i-- > 0;)
    if (shown[i].type == archive::kMessageError) return shown[i].text;
  return "";
}

ArchiveFolder::ArchiveFolder(const std::vector<TestMember>& members, const std::string& name)
    : ArchiveFolder(buildZip(members).bytes, name) {}

// folder_ is declared before archive_, so it is built first and its path is ready for archive_'s
// initializer.
ArchiveFolder::ArchiveFolder(const std::string& bytes, const std::string& name) : archive_(folder_.path(name)) {
  veld_test::writeFile(archive_, bytes);
}

std::vector<std::string> ArchiveFolder::tree(const std::string& relative) const {
  return veld_test::listTree(folder_.path(), relative);
}

}  // namespace unzip_test
