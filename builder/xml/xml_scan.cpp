// Lexical helpers of the parser: blanks, stop bytes with the escape byte, and the
// "set string" rule with its trimming and escape handling.
#include "xml_text.h"

namespace builder {

namespace xml_text {

const char* skipBlanks(const char* p, const char* end) {
  while (p < end && isBlank(*p)) ++p;
  return p;
}

const char* findAny(const char* p, const char* end, const char* stops, char escape) {
  while (p < end) {
    if (escape && *p == escape) {
      // The escaped byte may be the last one: the scan then ends with nothing found.
      if (end - p < 2) return end;
      p += 2;
      continue;
    }
    for (const char* s = stops; *s; ++s)
      if (*p == *s) return p;
    ++p;
  }
  return end;
}

bool setString(std::string& out, const char* from, const char* to, bool trim, char escape) {
  if (trim) {
    from = skipBlanks(from, to);
    while (to > from && isBlank(to[-1])) --to;
  }
  // Stored files rely on this: a blank-only stretch leaves the former value in place.
  if (from >= to) return false;
  out.clear();
  if (!escape) {
    out.assign(from, to);
    return true;
  }
  out.reserve(static_cast<size_t>(to - from));
  for (const char* p = from; p < to; ++p) {
    // An escape byte left last by trimming has nothing to make literal: it is dropped.
    if (*p == escape && ++p == to) break;
    out += *p;
  }
  return true;
}

}  // namespace xml_text

}  // namespace builder
