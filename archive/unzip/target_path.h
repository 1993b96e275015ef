// Where a member lands on disk, and the refusal of names that would land elsewhere.
//
// The target is the destination folder followed by the member's name: the whole
// stored path with "/" turned into "\", or with noDirectoryNames only its last
// component. Stored names come from the archive and are not trusted: whatever the
// name, the target stays inside the destination. A name is refused when it is
// absolute ("/x", "\x", "\\server\share\x"), holds a drive or stream colon ("C:x",
// "a:b"), or has a component made only of dots and blanks ("..", ". ", "...") or
// naming a device (CON, NUL, COM1, LPT1...). Windows separators ("\") inside a
// stored name count as separators too. Empty components ("a//b") and "." components
// ("./a", "a/./b") are dropped; a file whose last component is "." is refused.
#pragma once
#include <stddef.h>

namespace unzip {

enum TargetResult {
  kTargetOk = 0,
  kTargetUnsafe = 1,   // the name would leave the destination, or names a device
  kTargetEmpty = 2,    // a zero-length name
  kTargetTooLong = 3,  // longer than a Windows path may be
};

// destination: a folder path ("\" appended when missing). out receives the target
// (size bytes). isDirectory: the member is a directory (its name ends with "/"); its
// target is then the folder to create, with a final "\".
TargetResult buildTargetPath(const char* destination, const char* memberName, bool noDirectoryNames, char* out,
                             size_t size, bool* isDirectory);

// Whether name (one path component) is a plain 8.3 name: a base of 1 to 8 and an
// optional extension of 1 to 3 characters valid in MS-DOS names (no blank, no second
// dot). Each component of a stored path is checked by isPlain83Path.
bool isPlain83Name(const char* name, size_t length);
bool isPlain83Path(const char* storedName);

}  // namespace unzip
