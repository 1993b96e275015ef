#include "archive/common/crc32.h"

#include <string.h>

namespace archive {

namespace {

// The 256 remainders of one byte, worked out by the compiler: no start-up code and
// no race over filling them.
struct CrcTable {
  uint32_t entry[256];
  constexpr CrcTable() : entry() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entry[i] = c;
    }
  }
};

constexpr CrcTable kTable;

}  // namespace

uint32_t crc32Update(uint32_t crc, const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  crc = ~crc;
  // Four bytes taken in at once (the targets are little-endian): a quarter of the
  // loads and merges of the byte at a time loop, the same table.
  for (; size >= 4; size -= 4, p += 4) {
    uint32_t word;
    memcpy(&word, p, 4);
    crc ^= word;
    for (int i = 0; i < 4; ++i) crc = kTable.entry[crc & 0xFF] ^ (crc >> 8);
  }
  for (const uint8_t* end = p + size; p != end; ++p) crc = kTable.entry[(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace archive
