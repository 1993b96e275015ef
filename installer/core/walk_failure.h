// How the install walk ends when something fails: the system's code for a failed file
// call, and the work folder left as it was found.
#pragma once
#include <stdint.h>

#include "installer/core/acquire_state.h"

namespace installer {

// The temporary archive of a file set, in the work folder.
constexpr char kWalkArchiveName[] = "data.zip";

// The Windows error code of a platform failure (ERROR_FILE_NOT_FOUND for kErrNotFound,
// ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_DISK_FULL...); 0 for success.
uint32_t systemErrorOf(int platformError);

// Deletes the temporary archive and what the acquisition left in the work folder, then
// the folder itself when that leaves it empty (a folder the user keeps files in stays).
void removeWorkFolder(const RunState& state);

}  // namespace installer
