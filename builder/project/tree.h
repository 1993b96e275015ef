// Lookups and small text rules shared by the Project's operations and the build.
#pragma once
#include <string>

#include "builder/xml/xml.h"

namespace builder {

// The first element named `name` in a depth-first, pre-order search that examines the
// node itself, then the subtree of each child in order; nullptr when none.
XmlNode* findNode(XmlNode* node, const char* name);

// An attribute's value, or `fallback` when the attribute is absent.
std::string attributeOr(const XmlNode* node, const char* name, const char* fallback = "");
// The leading decimal number of an attribute (0 when absent or not a number).
unsigned attributeNumber(const XmlNode* node, const char* name);
// True when the attribute is exactly "1".
bool attributeIsOne(const XmlNode* node, const char* name);

// Path text as the builder shows and uses it: every "/" turned into "\".
std::string backslashed(std::string path);
// Every "\..\" step removed together with the segment before it, as long as one remains;
// the root (a drive, "\\server\share" or a leading "\") is never removed.
std::string collapseDotDot(const std::string& path);
// The part before the last backslash ("" when none) and the part after it.
std::string directoryPart(const std::string& path);
std::string filePart(const std::string& path);
// A path that starts with two backslashes or has ":" as its second character.
bool isAbsolutePath(const std::string& path);
// Row text "D\name (destination)", or "Dname (destination)" when D ends with "\".
std::string fileRowText(const std::string& directory, const std::string& name,
                        const std::string& destination);

}  // namespace builder
