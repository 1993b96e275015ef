// A file copied into another in pieces of kCopyPieceSize bytes, so that the single-exe
// assembly holds no Package file whole in memory, with spans of it replaced on the way
// (the installer image's text areas).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace builder {

constexpr size_t kCopyPieceSize = 256 * 1024;

// Bytes written over the copy at an offset of the source.
struct BytePatch {
  uint64_t offset = 0;
  std::string bytes;
};

// The source file of a copy: the id of the message that says why it fails, as
// readWholeFile gives it ("Can't open file %s", "Can't read file %s", "Can't allocate
// memory"), or 0.
class PieceSource {
 public:
  PieceSource() = default;
  ~PieceSource();
  PieceSource(const PieceSource&) = delete;
  PieceSource& operator=(const PieceSource&) = delete;

  int open(const std::string& path);
  uint64_t size() const { return size_; }

  // The patch that writes text over the area of marker (as package::fillTextArea
  // does on the whole file); none when the file does not hold the marker.
  int textAreaPatch(const char* marker, const std::string& text, std::vector<BytePatch>& patches);

  // Appends the file's bytes, patched, to out. 0, the source's message id, or
  // kCopyCantWrite when out cannot be written.
  static constexpr int kCopyCantWrite = -1;
  int copyTo(platform::File* out, const std::vector<BytePatch>& patches);

 private:
  // Reads exactly size bytes at offset.
  int readAt(uint64_t offset, uint8_t* into, size_t size);
  int64_t find(const char* marker);

  platform::File* file_ = nullptr;
  uint64_t size_ = 0;
  std::vector<uint8_t> piece_;
};

}  // namespace builder
