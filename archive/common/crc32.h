// The CRC-32 of ZIP members (the polynomial 0xEDB88320, reflected, inverted before
// and after). Incremental: the CRC of a whole is the update of the CRC of its first
// part with the rest, and the CRC of nothing is 0, so a run starts from 0.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace archive {

uint32_t crc32Update(uint32_t crc, const void* data, size_t size);

}  // namespace archive
