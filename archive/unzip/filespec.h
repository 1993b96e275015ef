// Selection of members by the item list of a command (lpszFilespec): names or MS-DOS
// wildcard patterns separated by blanks outside double quotes.
//
// An item without a directory part is compared with the last component of the
// member's name (a directory member "a/b/" counts as "b"): "*.*" matches every
// member, directory members included. Without recurse it only matches members stored
// without a directory; with recurse, members in any directory. An item with a
// directory part ("a\b\*.txt" or "a/b/*.txt") matches members in that directory
// (compared without regard to case), with recurse also those below it.
#pragma once
#include <stdint.h>

namespace unzip {

class Filespec {
 public:
  // Takes the item list (not copied: it must outlive the Filespec).
  Filespec(const char* list, bool recurse) : list_(list), recurse_(recurse) {}
  // Whether the member with this name matches any item.
  bool matches(const char* memberName) const;

 private:
  const char* list_;
  bool recurse_;
};

// Whether one item matches one member name.
bool itemMatches(const char* item, const char* memberName, bool recurse);

}  // namespace unzip
