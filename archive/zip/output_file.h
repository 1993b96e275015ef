// The temporary archive being written: an 8 KB buffer in front of the platform file,
// the running position, and the rewrite of an earlier header. Large blocks bypass the
// buffer. Results are engine codes: 0, 14 (a write failed), 11 (a seek failed while
// rewriting a header).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "platform/platform.h"

namespace zipengine {

class OutputFile {
 public:
  static constexpr size_t kBufferSize = 8192;

  explicit OutputFile(platform::File* file) : file_(file) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  int write(const void* data, size_t size);
  // Adds bytes through the buffer, flushing it only when it is full, as a producer
  // writing in place (space and commit) would: the file sees the same writes.
  int append(const void* data, size_t size);
  int flush();
  // Writes size bytes at offset (before the current position) and returns to the end.
  int rewrite(uint64_t offset, const void* data, size_t size);
  uint64_t position() const { return position_; }

  // Room in the buffer for a producer that writes in place (deflate): flushes first
  // when the buffer is full. commit() takes the bytes written there.
  int space(uint8_t** at, size_t* room);
  void commit(size_t size) {
    used_ += size;
    position_ += size;
  }

 private:
  platform::File* file_;
  uint8_t buffer_[kBufferSize];
  size_t used_ = 0;
  uint64_t position_ = 0;
};

}  // namespace zipengine
