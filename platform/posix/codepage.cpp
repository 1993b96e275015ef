/*
 * Converts between 1252 text and UTF-8 and upper-cases code points for the Linux build.
 * nextUnicode decodes UTF-8 and turns each byte that does not start a valid sequence into kRawByte
 * plus that byte, advancing one byte, so bad input never stalls the loop. utf8ToAnsi writes such
 * values as "?", as it does characters 1252 lacks, and upperCase returns them unchanged.
 */
#include "platform/posix/codepage.h"

#include <locale.h>
#include <wctype.h>

#include "platform/code_page_1252.h"

namespace platform {
namespace posix {

namespace {

void appendUtf8(uint32_t c, std::string* out) {
  char bytes[kUtf8MaxBytes];
  out->append(bytes, static_cast<size_t>(encodeUtf8(c, bytes)));
}

// The C.UTF-8 locale knows the upper case of every character; made once.
locale_t unicodeLocale() {
  // The static is set up once. If C.UTF-8 is missing, newlocale gives a null locale and upperCase
  // falls back to its own cases.
  static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

uint32_t ansiToUnicode(unsigned char c) { return unicodeOf1252(c); }

unsigned char unicodeToAnsi(uint32_t c) {
  unsigned char byte = '?';
  return byteOf1252(c, &byte) ? byte : '?';
}

std::string ansiToUtf8(const std::string& ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (unsigned char c : ansi) appendUtf8(ansiToUnicode(c), &out);
  return out;
}

std::string utf8ToAnsi(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t at = 0;
  while (at < utf8.size()) {
    uint32_t c = nextUnicode(utf8, &at);
    out.push_back(static_cast<char>((c & ~0xFFu) == kRawByte ? '?' : unicodeToAnsi(c)));
  }
  return out;
}

uint32_t nextUnicode(const std::string& text, size_t* at) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data()) + *at;
  // The caller must keep *at below text.size(), because p[0] is read at once.
  size_t left = text.size() - *at;
  unsigned char lead = p[0];
  size_t length = 0;
  uint32_t c = 0, minimum = 0;
  if (lead < 0x80) {
    *at += 1;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  }
  // Leads 0x80..0xC1 and 0xF5..0xFF leave length 0 and are invalid, as is a sequence cut off by
  // the end of the text. For C3 A9, c is 3 << 6 | 0x29 = 0xE9 and the length is 2.
  bool valid = length != 0 && length <= left;
  for (size_t i = 1; valid && i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) valid = false;
    c = (c << 6) | (p[i] & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if (valid && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
  if (!valid) {
    *at += 1;
    return kRawByte + lead;
  }
  *at += length;
  return c;
}

uint32_t upperCase(uint32_t c) {
  // ASCII is handled without the locale.
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 0x20 : c;
  if ((c & ~0xFFu) == kRawByte) return c;
  locale_t locale = unicodeLocale();
  if (locale != static_cast<locale_t>(0)) return static_cast<uint32_t>(towupper_l(static_cast<wint_t>(c), locale));
  // Without the locale: Latin-1 and the letters of 1252.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  switch (c) {
    case 0xFF: return 0x178;
    case 0x161: return 0x160;
    case 0x153: return 0x152;
    case 0x17E: return 0x17D;
    default: return c;
  }
}

}  // namespace posix
}  // namespace platform
