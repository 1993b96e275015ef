#include "archive/unzip/name_text.h"

#include <stdint.h>
#include <string.h>

#include "platform/platform.h"

namespace unzip {
namespace {

// Code page 1252 at 0x80..0x9F; 0 where the page has no character.
const uint16_t k1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char to1252(uint32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  for (unsigned i = 0; i < 32; ++i)
    if (k1252High[i] && k1252High[i] == code) return static_cast<char>(0x80 + i);
  return '?';
}

// Decodes one UTF-8 sequence at p; a malformed one counts as one byte, "?".
uint32_t nextCodePoint(const unsigned char*& p) {
  unsigned char lead = *p++;
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (extra < 0) return '?';
  uint32_t code = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    if ((p[i] & 0xC0) != 0x80) return '?';
    code = code << 6 | (p[i] & 0x3F);
  }
  p += extra;
  return code;
}

// Valid UTF-8 holding at least one character outside ASCII.
bool isNonAsciiUtf8(const char* name) {
  bool wide = false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p;) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const unsigned char* start = p;
    if (nextCodePoint(p) == '?' && p == start + 1) return false;
    wide = true;
  }
  return wide;
}

}  // namespace

size_t storedNameToAnsi(char* name, bool utf8Flag, bool madeOnUnix, bool ansiNames) {
  if (!utf8Flag && !(madeOnUnix && isNonAsciiUtf8(name))) {
    if (!ansiNames) platform::oemToAnsi(name);
    return strlen(name);
  }
  const unsigned char* in = reinterpret_cast<const unsigned char*>(name);
  char* out = name;
  while (*in) *out++ = to1252(nextCodePoint(in));
  *out = '\0';
  return static_cast<size_t>(out - name);
}

}  // namespace unzip
