/*
 * Moves the finished temporary archive into place, first by a platform replace or rename and, when
 * that fails, by copying it piece by piece through a heap buffer onto the archive path. The copy
 * polls the major status callback after each piece so the caller can cancel. Any copy failure
 * deletes the partly written archive and leaves the temporary file.
 */
#include "archive/zip/replace_archive.h"

#include <memory>

#include "archive/zip/entry_writer.h"
#include "platform/memory.h"
#include "platform/platform.h"

namespace zipengine {

namespace {

int copyPieces(Call& call, platform::File* from, platform::File* to) {
  std::unique_ptr<uint8_t[], platform::MemoryFree> buffer(static_cast<uint8_t*>(platform::memoryAllocate(kPieceSize)));
  if (!buffer) return ZIP_ERR_MEMORY;
  for (;;) {
    size_t got = 0;
    if (platform::fileRead(from, buffer.get(), kPieceSize, &got) != 0) return ZIP_ERR_READ;
    if (got == 0) return 0;
    if (platform::fileWrite(to, buffer.get(), got) != 0) return ZIP_ERR_WRITE;
    call.pollMajor();
    if (call.cancelled()) return ZIP_ERR_ABORT;
  }
}

int copyOnto(Call& call, const std::string& temporary, const std::string& archive) {
  platform::File* from = nullptr;
  if (platform::fileOpen(temporary.c_str(), platform::kOpenRead, platform::kShareRead, &from) != 0) return ZIP_ERR_READ;
  platform::File* to = nullptr;
  if (platform::fileOpen(archive.c_str(), platform::kOpenWrite, platform::kShareNone, &to) != 0) {
    platform::fileClose(from);
    return ZIP_ERR_WRITE;
  }
  int result = copyPieces(call, from, to);
  platform::fileClose(from);
  // A failed close of the archive counts as a write failure, but only when no earlier error is
  // already set.
  if (platform::fileClose(to) != 0 && result == 0) result = ZIP_ERR_WRITE;
  if (result != 0) {
    platform::fileDelete(archive.c_str());
    return result;
  }
  platform::fileDelete(temporary.c_str());
  return 0;
}

}  // namespace

int replaceArchive(Call& call, const std::string& temporary, const std::string& archive, bool existed) {
  int result = existed ? platform::fileReplace(temporary.c_str(), archive.c_str())
                       : platform::fileRename(temporary.c_str(), archive.c_str());
  if (result == 0) return 0;
  // Access and sharing errors on an existing archive are not retried as a copy; they end with 15.
  if (existed && (result == platform::kErrAccess || result == platform::kErrSharing)) return ZIP_ERR_CREATE;
  return copyOnto(call, temporary, archive);
}

}  // namespace zipengine
