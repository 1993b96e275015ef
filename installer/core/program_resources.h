// A check of a program file's resource tree before the system's loader is trusted with
// it: a file cut short or made up can point the loader outside the file.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace installer {

// The bytes of a program file, read by offset.
class ProgramFileBytes {
 public:
  virtual ~ProgramFileBytes() = default;
  virtual uint64_t size() const = 0;
  // False when the `count` bytes at `offset` cannot all be read.
  virtual bool read(uint64_t offset, void* out, size_t count) = 0;
};

// True when the file has whole headers and section table (32- or 64-bit), and a
// resource tree of three levels whose every directory, entry, name and data block lies
// in the raw data of the file's sections. False for a file without resources, and for
// a tree beyond sane limits (a resource section over 64 MB, over 65536 entries).
bool hasWholeResourceTree(ProgramFileBytes& file);

}  // namespace installer
