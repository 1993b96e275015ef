// One archive operation (ZIP_FRESHEN, ZIP_DELETE, ZIP_UPDATE, ZIP_ADD) on the call's
// archive: read the old central directory (or reuse the entry list kept by the last
// ZIP_ADD), turn the items into selected entries and new names, then write the new
// archive into a temporary file, entries in order (old ones copied or compressed
// anew, new names sorted), the central directory and the end record, and put it in
// the archive's place. The archive is left as it was when anything fails before that.
//
// Returns 0, 18 (a file could not be opened; the archive is still written) or the
// code of the failure, which has been reported to the call with its detail.
#pragma once

#include "archive/zip/zip_call.h"

namespace zipengine {

int runArchiveOperation(Call& call);

}  // namespace zipengine
