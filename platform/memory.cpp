/*
 * Wraps malloc behind the allocation fault point. An armed fault returns null without allocating,
 * and only a block actually obtained counts toward the limit.
 */
#include "platform/memory.h"

#include <stdlib.h>

#include "platform/fault_points.h"

namespace platform {

void* memoryAllocate(size_t size) {
  if (fault::check(fault::g_memory)) return nullptr;
  void* block = malloc(size ? size : 1);
  if (block) fault::passed(fault::g_memory);
  return block;
}

void memoryFree(void* block) { free(block); }

}  // namespace platform
