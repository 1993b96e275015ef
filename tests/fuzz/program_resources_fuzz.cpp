// libFuzzer target for the check of a program file's resource tree, which the installer
// runs on every installed program before the system's loader reads its resources.
#include <stdint.h>
#include <string.h>

#include "installer/core/program_resources.h"

namespace {

class FuzzedProgram : public installer::ProgramFileBytes {
 public:
  FuzzedProgram(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, void* out, size_t count) override {
    if (offset > size_ || count > size_ - offset) return false;
    if (count != 0) memcpy(out, data_ + offset, count);
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedProgram program(data, size);
  installer::hasWholeResourceTree(program);
  return 0;
}
