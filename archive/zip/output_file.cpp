/*
 * Implements the buffered output: write and append fill the buffer and advance position_, flush
 * hands the used_ bytes to the platform file, and rewrite flushes before seeking so that buffered
 * bytes reach the file before the patched header. position_ counts every byte accepted, buffered
 * or not, so it is the file offset the next byte will have.
 */
#include "archive/zip/output_file.h"

#include <string.h>

#include "archive/zip/zip_command.h"

namespace zipengine {

int OutputFile::flush() {
  if (!used_) return 0;
  int result = platform::fileWrite(file_, buffer_, used_);
  // used_ is reset even when the write fails, so those bytes are dropped and the caller gets
  // ZIP_ERR_WRITE.
  used_ = 0;
  return result == 0 ? 0 : ZIP_ERR_WRITE;
}

int OutputFile::write(const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (used_ + size <= kBufferSize) {
    memcpy(buffer_ + used_, p, size);
    used_ += size;
    position_ += size;
    return 0;
  }
  // A block that does not fit flushes first, then is either written straight through (8192 bytes
  // or more) or starts the emptied buffer; e.g. used_ 8000 and size 500 writes 8000 bytes and
  // buffers the 500.
  if (int result = flush()) return result;
  position_ += size;
  if (size >= kBufferSize) return platform::fileWrite(file_, p, size) == 0 ? 0 : ZIP_ERR_WRITE;
  memcpy(buffer_, p, size);
  used_ = size;
  return 0;
}

int OutputFile::append(const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (size) {
    uint8_t* at = nullptr;
    size_t room = 0;
    if (int result = space(&at, &room)) return result;
    const size_t n = room < size ? room : size;
    memcpy(at, p, n);
    commit(n);
    p += n;
    size -= n;
  }
  return 0;
}

int OutputFile::rewrite(uint64_t offset, const void* data, size_t size) {
  if (int result = flush()) return result;
  if (platform::fileSeek(file_, static_cast<int64_t>(offset), platform::kSeekSet, nullptr) != 0) return ZIP_ERR_READ;
  if (platform::fileWrite(file_, data, size) != 0) return ZIP_ERR_WRITE;
  if (platform::fileSeek(file_, 0, platform::kSeekEnd, nullptr) != 0) return ZIP_ERR_READ;
  return 0;
}

int OutputFile::space(uint8_t** at, size_t* room) {
  if (used_ == kBufferSize)
    if (int result = flush()) return result;
  *at = buffer_ + used_;
  *room = kBufferSize - used_;
  return 0;
}

}  // namespace zipengine
