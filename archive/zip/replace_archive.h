// Puts the finished temporary archive in the archive's place: a move that replaces
// the old archive in one step where the system allows it (the old archive stays whole
// until the new one takes its place), a rename when there was none, and when the move
// cannot be done (another drive for the temporary file), a copy in 256 KB pieces.
// Results: 0; 15 when the old archive cannot be replaced (locked, read-only); for a
// failed copy 11 (read), 9 (cancelled) or 14 (write), the partial archive deleted.
// After a failure the temporary file is still there.
#pragma once
#include <stdint.h>

#include <string>

#include "archive/zip/zip_call.h"

namespace zipengine {

int replaceArchive(Call& call, const std::string& temporary, const std::string& archive, bool existed);

}  // namespace zipengine
