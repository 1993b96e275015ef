// zlib's own allocations (the deflate and inflate state and window) through the
// engines' counted memory, so that running short of memory inside zlib is a fault a
// test can inject like any other. Header only: included by the engines that link zlib.
#pragma once
#include <stdint.h>
#include <string.h>
#include <zlib.h>

#include "platform/memory.h"

namespace archive {

inline voidpf zlibAllocate(voidpf, uInt items, uInt size) {
  if (size && items > SIZE_MAX / size) return Z_NULL;
  return platform::memoryAllocate(static_cast<size_t>(items) * size);
}

inline void zlibFree(voidpf, voidpf block) { platform::memoryFree(block); }

// A zero-filled stream whose allocations go through the counted memory, ready for
// deflateInit2 or inflateInit2; null when memory is short. Free it with
// platform::memoryFree after deflateEnd or inflateEnd.
inline z_stream* newZlibStream() {
  z_stream* stream = static_cast<z_stream*>(platform::memoryAllocate(sizeof(z_stream)));
  if (!stream) return nullptr;
  memset(stream, 0, sizeof *stream);
  stream->zalloc = zlibAllocate;
  stream->zfree = zlibFree;
  stream->opaque = Z_NULL;
  return stream;
}

}  // namespace archive
