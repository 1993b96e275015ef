// What the zip engine's tests share: a command record filled as the builder fills
// it, callbacks that record every report, and a reader of the archive written.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "archive/zip/central_directory.h"
#include "archive/zip/zip_command.h"
#include "platform/platform.h"
#include "tests/support/temp_directory.h"

namespace ziptest {

struct Status {
  std::string text;
  uint32_t percent;
};

struct Message {
  uint32_t type;
  uint32_t style;
  std::string text;
  std::string caption;
};

// One zipExecute call. The record is of generation 3, every field zero except the
// function, the archive, the item list (each path in double quotes, one blank between
// them) and factor 9, with callbacks that record every status and message (and answer
// IDOK, so no box is shown). Tests change the record before run().
class ZipCall {
 public:
  ZipCall(const std::string& archive, const std::vector<std::string>& paths, int32_t function = ZIP_ADD);
  ZipCall(const ZipCall&) = delete;
  ZipCall& operator=(const ZipCall&) = delete;

  int run();
  std::vector<std::string> majorTexts() const;
  // The messages of a type (11 errors, 12 warnings), their texts in order.
  std::vector<std::string> messages(uint32_t type) const;

  ZIPCOMMAND record;
  std::vector<Status> major;
  std::vector<Status> minor;
  std::vector<Message> shown;
  // Compressing threads for run() (VELD_ZIP_THREADS): one by default, so that the
  // faults a test injects by counting calls meet them in one order.
  int threads = 1;
  int cancelAtMajor = -1;  // answer non-zero to the major report with this index
  int32_t (*onMajor)(ZipCall*) = nullptr;  // runs inside the major callback

 private:
  std::string archive_;
  std::string items_;
};

// Sets VELD_ZIP_THREADS for the engine's calls from now on.
void setCompressThreads(int threads);

// The archive as the engine's reader sees it, and its raw bytes.
struct Archive {
  int result = -1;
  zipengine::CentralDirectory directory;
  std::string bytes;
  const zipengine::ZipEntry* find(const std::string& name) const;
  std::vector<std::string> names() const;
};
Archive readArchive(const std::string& path);
// The data of an entry, inflated when deflated; "<bad crc>" when the CRC disagrees.
std::string entryData(const Archive& archive, const zipengine::ZipEntry& entry);

// The internal name of a path in the scratch directory ("tmp/veld-test-.../a.txt").
std::string internalNameOf(const std::string& path);
// Sets a file's last-write time (UTC) to a fixed point plus seconds.
bool setFileTime(const std::string& path, int seconds);
// Bytes that deflate cannot shrink.
std::string randomBytes(size_t size, uint32_t seed);
// Bytes that deflate shrinks well.
std::string textBytes(size_t size);
// Names of the directory's files (no "." or ".."), sorted.
std::vector<std::string> listDirectory(const std::string& path);

}  // namespace ziptest
