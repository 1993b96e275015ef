// Code page 1252, the ANSI page of the Linux build and of the names in this system's
// archives, as Windows maps it, and UTF-8. The same on both systems, whatever page
// Windows uses.
#pragma once
#include <stdint.h>

namespace platform {

// The Unicode character of a 1252 byte. The five bytes the page leaves undefined map
// to the C1 controls of the same value, as Windows maps them, so every byte survives.
uint32_t unicodeOf1252(unsigned char c);
// The 1252 byte of a Unicode character; false when the page has none.
bool byteOf1252(uint32_t c, unsigned char* out);

// Writes the UTF-8 form of a Unicode character (at most kUtf8MaxBytes bytes) and
// returns its length.
constexpr int kUtf8MaxBytes = 4;
int encodeUtf8(uint32_t c, char* out);

}  // namespace platform
