/*
 * Reads a file into one buffer sized from the file's length. Returns 0 or the message id of the
 * failing step; the string is empty after any failure.
 */
#include "whole_file.h"

#include <new>

#include "platform/platform.h"
#include "strings/texts.h"

namespace builder {

int readWholeFile(const std::string& path, std::string& content) {
  content.clear();
  platform::File* file = nullptr;
  if (platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareAll, &file) != 0)
    return kTextCantOpen;
  uint64_t size = 0;
  int result = platform::fileSize(file, &size) == 0 ? 0 : kTextCantRead;
  // A size the string cannot hold is reported as an allocation failure, before any attempt to
  // allocate.
  if (result == 0 && size >= content.max_size()) result = kTextCantAllocate;
  if (result == 0) {
    try {
      content.assign(static_cast<size_t>(size), '\0');
    } catch (const std::bad_alloc&) {
      result = kTextCantAllocate;
    }
  }
  size_t total = 0;
  while (result == 0 && total < content.size()) {
    size_t got = 0;
    // A read of zero bytes before the buffer is full counts as an error, so a shrinking file
    // cannot loop forever.
    if (platform::fileRead(file, &content[total], content.size() - total, &got) != 0 || got == 0)
      result = kTextCantRead;
    total += got;
  }
  platform::fileClose(file);
  if (result != 0) content.clear();
  return result;
}

}  // namespace builder
