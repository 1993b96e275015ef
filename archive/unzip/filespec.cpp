#include "archive/unzip/filespec.h"

#include <string.h>

#include "archive/common/item_list.h"
#include "archive/common/path_text.h"
#include "archive/common/wildcard.h"
#include "platform/platform.h"

namespace unzip {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Whether the first n characters of a and b are equal without regard to case, "/"
// and "\" being the same.
bool sameDirectory(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (isSeparator(a[i]) && isSeparator(b[i])) continue;
    if (archive::upperAnsi(a[i]) != archive::upperAnsi(b[i])) return false;
  }
  return true;
}

}  // namespace

bool itemMatches(const char* item, const char* memberName, bool recurse) {
  size_t nameLength = strlen(memberName);
  // A directory member is matched by its own name.
  if (nameLength && memberName[nameLength - 1] == '/') --nameLength;
  size_t nameStart = nameLength;
  while (nameStart > 0 && memberName[nameStart - 1] != '/') --nameStart;

  const size_t itemLength = strlen(item);
  size_t itemStart = itemLength;
  while (itemStart > 0 && !isSeparator(item[itemStart - 1])) --itemStart;

  if (!archive::dosWildcardMatch(item + itemStart, itemLength - itemStart, memberName + nameStart,
                                 nameLength - nameStart))
    return false;
  if (itemStart == 0) return recurse || nameStart == 0;
  // The item's directory, with its final separator, must begin the member's
  // directory: all of it without recurse.
  if (nameStart < itemStart || !sameDirectory(item, memberName, itemStart)) return false;
  return recurse || nameStart == itemStart;
}

bool Filespec::matches(const char* memberName) const {
  archive::ItemListReader items(list_);
  char item[platform::kMaxPath * 4];
  while (items.next(item, sizeof item)) {
    if (item[0] && itemMatches(item, memberName, recurse_)) return true;
  }
  return false;
}

}  // namespace unzip
