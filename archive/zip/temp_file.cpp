/*
 * Builds and creates the temporary archive name and manages its lifetime: createTemporaryFile
 * tries the letters a to z in turn, and TemporaryFile deletes the file on discard unless keep has
 * cleared its path.
 */
#include "archive/zip/temp_file.h"

#include "archive/zip/zip_command.h"
#include "platform/platform.h"

namespace zipengine {

std::string temporaryName(uint32_t threadId, char letter) {
  static const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
  std::string name;
  name += kChars[threadId % 37];
  name += kChars[threadId / 37 % 37];
  name += letter;
  uint32_t digits = threadId % 100000;
  // Five digits with leading zeros kept: id 1234 gives 01234, and id 123456 gives 23456.
  for (uint32_t scale = 10000; scale; scale /= 10) name += static_cast<char>('0' + digits / scale % 10);
  return name;
}

int createTemporaryFile(const std::string& directory, uint32_t threadId, std::string* path, platform::File** file) {
  *file = nullptr;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    std::string candidate = directory + temporaryName(threadId, letter);
    uint32_t attributes = 0;
    // A name that exists, or whose attributes cannot be read for another reason, is skipped; only
    // a not-found answer leads to the create-new open.
    if (platform::fileAttributes(candidate.c_str(), &attributes) != platform::kErrNotFound) continue;
    int result = platform::fileOpen(candidate.c_str(), platform::kOpenCreateNew, platform::kShareNone, file);
    if (result == platform::kErrExists) continue;  // taken meanwhile by another thread or program
    if (result != 0) return ZIP_ERR_CREATE;
    *path = candidate;
    return 0;
  }
  return ZIP_ERR_MEMORY;
}

int TemporaryFile::close() {
  if (!file_) return 0;
  int result = platform::fileClose(file_);
  file_ = nullptr;
  return result == 0 ? 0 : ZIP_ERR_TEMP;
}

void TemporaryFile::discard() {
  if (file_) platform::fileClose(file_);
  file_ = nullptr;
  if (!path_.empty()) platform::fileDelete(path_.c_str());
  path_.clear();
}

}  // namespace zipengine
