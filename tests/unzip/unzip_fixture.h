// What the unzip engine tests share: a scratch folder holding an archive, records
// filled as the installer fills them, and a message callback that keeps what the
// engine showed.
#pragma once
#include <string>
#include <vector>

#include "archive/unzip/unzip.h"
#include "tests/support/temp_directory.h"
#include "tests/unzip/zip_builder.h"

namespace unzip_test {

// A generation-3 record as the installer fills it: index -1, overWriteFlag,
// quietFlag, noDirectoryNamesFlag and recurseFlag set, every other field 0.
// The record keeps the archive text's pointer: it must outlive the record.
UNZIPCMDSTRUCT installerRecord(int function, const char* archive);
inline UNZIPCMDSTRUCT installerRecord(int function, const std::string& archive) {
  return installerRecord(function, archive.c_str());
}
UNZIPCMDSTRUCT installerRecord(int function, std::string&& archive) = delete;

// Data that crosses the engine's buffers and compresses unevenly.
std::string largeData(size_t size);

// One message the engine showed through its callback.
struct Shown {
  uint32_t type;
  uint32_t style;
  std::string text;
  std::string caption;
};

// Records every message; answers `answers` in turn (then IDOK).
struct MessageLog {
  std::vector<Shown> shown;
  std::vector<int32_t> answers;
  size_t next = 0;
  // Points the record's message callback here and clears quietFlag.
  void attach(UNZIPCMDSTRUCT* record);
  // The text of the last type-11 message, or "".
  std::string lastError() const;
};

// A scratch folder with an archive in it.
class ArchiveFolder {
 public:
  explicit ArchiveFolder(const std::vector<TestMember>& members, const std::string& name = "test.zip");
  explicit ArchiveFolder(const std::string& bytes, const std::string& name = "test.zip");
  const std::string& archive() const { return archive_; }
  std::string path(const std::string& relative) const { return folder_.path(relative); }
  const std::string& folder() const { return folder_.path(); }
  // The files and folders below `relative` (default: the whole scratch folder, the
  // archive included), as sorted relative paths, folders ending with "\".
  std::vector<std::string> tree(const std::string& relative = "") const;

 private:
  veld_test::TempDirectory folder_;
  std::string archive_;
};

}  // namespace unzip_test
