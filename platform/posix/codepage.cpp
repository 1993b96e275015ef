#include "platform/posix/codepage.h"

#include <locale.h>
#include <wctype.h>

namespace platform {
namespace posix {

namespace {

// 1252 bytes 0x80..0x9F; the rest of the page is ISO 8859-1.
const uint16_t kAnsiHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(uint32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The C.UTF-8 locale knows the upper case of every character; made once.
locale_t unicodeLocale() {
  static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

uint32_t ansiToUnicode(unsigned char c) {
  return c >= 0x80 && c < 0xA0 ? kAnsiHigh[c - 0x80] : c;
}

unsigned char unicodeToAnsi(uint32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (int i = 0; i < 32; ++i) {
    if (kAnsiHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  return '?';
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
