// Member names as the archive stores them, turned into ANSI text.
#pragma once
#include <stddef.h>

namespace unzip {

// Converts a zero-terminated stored name in place: from the OEM code page to ANSI,
// unless ansiNames (the caller says the archive holds ANSI names) or the name is
// UTF-8. A name is UTF-8 when the member's UTF-8 flag is set, or when the member was
// made on Unix (whose zip tools store the bytes of the file system, UTF-8 today) and
// the name is valid UTF-8 with characters outside ASCII. A UTF-8 name is decoded
// strictly and written in code page 1252, the ANSI page of this engine's archives; an
// ill-formed sequence, or a character the page lacks, becomes "?" (so no sequence can
// hide a "/" or end the name). Returns the new length (never longer than before).
size_t storedNameToAnsi(char* name, bool utf8Flag, bool madeOnUnix, bool ansiNames);

}  // namespace unzip
