// The engines' memory blocks of a size that matters (buffers, directory arrays,
// zlib's state): malloc behind the fault seam, so that a test can make any one
// allocation fail (faults.h). Code linked by the installer has no exceptions: a
// block that cannot be had is a null to check, never a throw.
#pragma once
#include <stddef.h>

namespace platform {

// A block of size bytes (size 0 gives a block too), or null when memory is short.
void* memoryAllocate(size_t size);
// Frees a block of memoryAllocate; null is allowed.
void memoryFree(void* block);

// The deleter of a std::unique_ptr that holds such a block.
struct MemoryFree {
  void operator()(void* block) const { memoryFree(block); }
};

}  // namespace platform
