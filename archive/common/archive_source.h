// Random access to an archive's bytes, for the central-directory reader both engines
// share: an archive in memory (tests, fuzzing) or an open file. Dispatch goes through
// a function pointer, not a virtual function: the installer's code is built without
// run-time type information and the builder's with it, and one class must serve both.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace platform {
struct File;
}

namespace archive {

class ArchiveSource {
 public:
  uint64_t size() const { return size_; }
  // Reads exactly n bytes at offset; false when they are not all there.
  bool readAt(uint64_t offset, void* buffer, size_t n) {
    return offset <= size_ && n <= size_ - offset && read_(this, offset, buffer, n);
  }

 protected:
  // Reads n bytes at offset, which lie inside the source.
  using Read = bool (*)(ArchiveSource* self, uint64_t offset, void* buffer, size_t n);
  ArchiveSource(uint64_t size, Read read) : size_(size), read_(read) {}
  ~ArchiveSource() = default;

 private:
  uint64_t size_;
  Read read_;
};

class MemorySource : public ArchiveSource {
 public:
  MemorySource(const void* data, size_t size) : ArchiveSource(size, &MemorySource::read), data_(data) {}

 private:
  static bool read(ArchiveSource* self, uint64_t offset, void* buffer, size_t n);
  const void* data_;
};

// An open file whose size the caller has taken.
class FileSource : public ArchiveSource {
 public:
  FileSource(platform::File* file, uint64_t size) : ArchiveSource(size, &FileSource::read), file_(file) {}

 private:
  static bool read(ArchiveSource* self, uint64_t offset, void* buffer, size_t n);
  platform::File* file_;
};

}  // namespace archive
