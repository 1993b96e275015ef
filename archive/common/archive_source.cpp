/*
 * Read functions each source hands its base; readAt calls them only after its bounds check, so the
 * offset needs no check here: a copy out of memory, or a seek then a read on a file.
 */
#include "archive/common/archive_source.h"

#include <string.h>

#include "platform/platform.h"

namespace archive {

bool MemorySource::read(ArchiveSource* self, uint64_t offset, void* buffer, size_t n) {
  if (n) memcpy(buffer, static_cast<const uint8_t*>(static_cast<MemorySource*>(self)->data_) + offset, n);
  return true;
}

bool FileSource::read(ArchiveSource* self, uint64_t offset, void* buffer, size_t n) {
  platform::File* file = static_cast<FileSource*>(self)->file_;
  size_t got = 0;
  // A short read fails too.
  return platform::fileSeek(file, static_cast<int64_t>(offset), platform::kSeekSet, nullptr) == 0 &&
         platform::fileRead(file, buffer, n, &got) == 0 && got == n;
}

}  // namespace archive
