/*
 * Text helpers for paths and names: bounded copies, separator normalising, and case folding of
 * code page 1252 bytes. The case-insensitive comparisons rely on that folding and compare byte by
 * byte, with no locale.
 */
#include "archive/common/path_text.h"

namespace archive {

size_t copyRecordPath(const char* path, char* out, size_t size) {
  if (!size) return 0;
  size_t length = 0;
  for (const char* p = path ? path : ""; *p && length + 1 < size; ++p) {
    // A dropped quote takes no room in out; for example "a b" becomes a b, length 3.
    if (*p == '"') continue;
    out[length++] = *p == '/' ? '\\' : *p;
  }
  out[length] = '\0';
  return length;
}

char lowerAnsi(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // ASCII letters move by 32, so 'A' (0x41) becomes 'a' (0x61).
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  // 1252: S-caron, OE, Z-caron, Y-diaeresis and the Latin-1 capitals (not the times sign).
  if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 16);
  if (u == 0x9F) return static_cast<char>(0xFF);
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
  return c;
}

char upperAnsi(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  if (u == 0x9A || u == 0x9C || u == 0x9E) return static_cast<char>(u - 16);
  if (u == 0xFF) return static_cast<char>(0x9F);
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
  return c;
}

int compareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(lowerAnsi(*a));
    unsigned char y = static_cast<unsigned char>(lowerAnsi(*b));
    // Bytes are compared unsigned, so 1252 characters above 0x7F sort after every ASCII character.
    if (x != y) return x < y ? -1 : 1;
    // Since x equals y here, both strings reached their terminators together.
    if (!x) return 0;
  }
}

bool equalNoCase(const char* a, const char* b) { return compareNoCase(a, b) == 0; }

bool endsWithNoCase(const char* text, const char* suffix) {
  size_t t = 0, s = 0;
  while (text[t]) ++t;
  while (suffix[s]) ++s;
  // An empty suffix always matches, and a suffix longer than text never does.
  return s <= t && compareNoCase(text + t - s, suffix) == 0;
}

const char* lastComponent(const char* path) {
  const char* last = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') last = p + 1;
  // A path ending in a separator yields an empty string, not the name before it.
  return last;
}

size_t copyText(const char* text, char* out, size_t size) {
  if (!size) return 0;
  size_t length = 0;
  for (const char* p = text ? text : ""; *p && length + 1 < size; ++p) out[length++] = *p;
  out[length] = '\0';
  return length;
}

}  // namespace archive
