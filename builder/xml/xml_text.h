// Byte-level helpers shared by the parser and the writer. Every scan works on a range
// [p, end) and returns end when it finds nothing; none reads at or past end.
#pragma once
#include <string>

#include "builder/xml/xml.h"

namespace builder {

namespace xml_text {

// Space, tab, LF, vertical tab, form feed, CR: what the ANSI runtime calls a space.
inline bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char* skipBlanks(const char* p, const char* end);
// The first byte of stops (a zero-terminated set); a byte equal to escape (when not 0)
// makes the scan skip the byte after it.
const char* findAny(const char* p, const char* end, const char* stops, char escape);

// Sets out from [from, to): trimmed of blanks when asked, then each escape byte that is
// not itself escaped is dropped and the byte after it kept. When nothing is left, out
// keeps its former content and the result is false.
bool setString(std::string& out, const char* from, const char* to, bool trim, char escape);

// Entity references of the table's rows become their characters, rows tried in order
// (first match); anything else is copied byte by byte.
std::string decodeEntities(const std::string& text, const XmlEntity* table, int count);
// Each character of the table becomes its row's reference text (the first row wins).
std::string encodeEntities(const std::string& text, const XmlEntity* table, int count);

}  // namespace xml_text

}  // namespace builder
