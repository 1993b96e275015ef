// MS-DOS wildcard matching of one name (a file name without its directory), as the
// archive engines select members: "*.*" matches every name; otherwise the base name
// and the extension (after the last dot; none when there is no dot) are compared
// separately, without regard to case: "?" matches exactly one character, "*" the
// rest of its part, and anything after a "*" in the same part is ignored.
// Examples: "*.txt" matches "a.TXT"; "*" and "*." match names without an extension;
// "a?.b*" matches "ab.bin" but not "a.bin".
#pragma once
#include <stddef.h>

namespace archive {

bool dosWildcardMatch(const char* pattern, const char* name);
// The same over counted texts (no terminating zero needed).
bool dosWildcardMatch(const char* pattern, size_t patternLength, const char* name, size_t nameLength);

}  // namespace archive
