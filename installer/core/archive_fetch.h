// A file set's archive put into the work folder's temporary archive without holding it
// in memory: copied in pieces from the Package appended to the own executable, or
// written piece by piece as the web server sends it.
#pragma once
#include <stdint.h>

#include <string>

#include "installer/core/acquire_ports.h"
#include "installer/core/acquire_state.h"

namespace installer {

enum FetchResult {
  kFetchOk = 0,
  kFetchFailed = -15,        // not in the Package, wrong size, unreadable, not downloaded
  kFetchCannotCreate = -16,  // "Cannot create file %s" of the temporary archive
  kFetchCannotWrite = -17,   // "Cannot write %s" of the temporary archive
};

// Fetches `name` ("N-M.zip", of `size` bytes) into `target`. The progress shows the
// download (its status text and the current bar from 0 to 100) or the copy. On failure
// the run's message and system error are set and no target is left.
FetchResult fetchArchive(RunState& state, const char* name, uint32_t size, const std::string& target,
                         RunProgress* progress);

}  // namespace installer
