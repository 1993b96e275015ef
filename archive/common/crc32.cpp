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

// Seven more tables for eight bytes a step (each the remainder of its byte that many
// bytes further on). Worked out at start-up into zeroed data, before any thread can
// ask: they would cost 7 KB in the program file if the compiler made them.
uint32_t gWide[7][256];  // zero-filled data: no bytes in the program file

struct WideTablesFiller {
  WideTablesFiller() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = kTable.entry[i];
      for (int t = 0; t < 7; ++t) {
        c = kTable.entry[c & 0xFF] ^ (c >> 8);
        gWide[t][i] = c;
      }
    }
  }
};

const WideTablesFiller kFillWideTables;

}  // namespace

uint32_t crc32Update(uint32_t crc, const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  const uint32_t (&t)[7][256] = gWide;
  crc = ~crc;
  // Eight bytes taken in at once (the targets are little-endian).
  for (; size >= 8; size -= 8, p += 8) {
    uint32_t low, high;
    memcpy(&low, p, 4);
    memcpy(&high, p + 4, 4);
    low ^= crc;
    crc = t[6][low & 0xFF] ^ t[5][(low >> 8) & 0xFF] ^ t[4][(low >> 16) & 0xFF] ^ t[3][low >> 24] ^
          t[2][high & 0xFF] ^ t[1][(high >> 8) & 0xFF] ^ t[0][(high >> 16) & 0xFF] ^ kTable.entry[high >> 24];
  }
  for (const uint8_t* end = p + size; p != end; ++p) crc = kTable.entry[(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace archive
