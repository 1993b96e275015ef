#include "archive/common/wildcard.h"

#include <string.h>

#include "archive/common/path_text.h"

namespace archive {
namespace {

// The length of the base name: up to the last dot, or all of it.
size_t baseLength(const char* text, size_t length) {
  for (size_t i = length; i-- > 0;)
    if (text[i] == '.') return i;
  return length;
}

bool partMatches(const char* pattern, size_t patternLength, const char* part, size_t partLength) {
  size_t i = 0;
  for (; i < patternLength; ++i) {
    if (pattern[i] == '*') return true;
    if (i >= partLength) return false;
    if (pattern[i] != '?' && upperAnsi(pattern[i]) != upperAnsi(part[i])) return false;
  }
  return i == partLength;
}

}  // namespace

bool dosWildcardMatch(const char* pattern, size_t patternLength, const char* name, size_t nameLength) {
  if (patternLength == 3 && memcmp(pattern, "*.*", 3) == 0) return true;
  const size_t patternBase = baseLength(pattern, patternLength);
  const size_t nameBase = baseLength(name, nameLength);
  // The extensions start after the dot, when there is one.
  const size_t patternExt = patternBase < patternLength ? patternBase + 1 : patternLength;
  const size_t nameExt = nameBase < nameLength ? nameBase + 1 : nameLength;
  return partMatches(pattern, patternBase, name, nameBase) &&
         partMatches(pattern + patternExt, patternLength - patternExt, name + nameExt, nameLength - nameExt);
}

bool dosWildcardMatch(const char* pattern, const char* name) {
  return dosWildcardMatch(pattern, strlen(pattern), name, strlen(name));
}

}  // namespace archive
