#include "archive/common/utf8_name.h"

#include <stdint.h>

#include "platform/code_page_1252.h"

namespace archive {
namespace {

char ansiOf(uint32_t code) {
  unsigned char byte = '?';
  return static_cast<char>(platform::byteOf1252(code, &byte) ? byte : '?');
}

constexpr uint32_t kInvalid = 0xFFFFFFFF;

// Decodes one sequence at p (zero-terminated) and advances p. An ill-formed sequence
// gives kInvalid and p moves past its longest valid beginning, at least one byte.
uint32_t nextCodePoint(const unsigned char*& p) {
  const unsigned char lead = *p++;
  if (lead < 0x80) return lead;
  int extra;
  // The range of the second byte rules out overlong forms, surrogates and values past
  // U+10FFFF before they are decoded.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kInvalid;
  }
  uint32_t code = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i, low = 0x80, high = 0xBF) {
    if (*p < low || *p > high) return kInvalid;
    code = code << 6 | (*p++ & 0x3F);
  }
  return code;
}

}  // namespace

size_t ansiToUtf8(const char* ansi, char* out, size_t size) {
  size_t length = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(ansi); *p; ++p) {
    char bytes[platform::kUtf8MaxBytes];
    const size_t count = static_cast<size_t>(platform::encodeUtf8(platform::unicodeOf1252(*p), bytes));
    if (length + count >= size) break;
    for (size_t i = 0; i < count; ++i) out[length++] = bytes[i];
  }
  if (size) out[length] = '\0';
  return length;
}

size_t utf8ToAnsi(char* text) {
  const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
  char* out = text;
  while (*in) {
    const uint32_t code = nextCodePoint(in);
    *out++ = code == kInvalid ? '?' : ansiOf(code);
  }
  *out = '\0';
  return static_cast<size_t>(out - text);
}

bool isNonAsciiUtf8(const char* text) {
  bool wide = false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    if (nextCodePoint(p) == kInvalid) return false;
    wide = true;
  }
  return wide;
}

}  // namespace archive
