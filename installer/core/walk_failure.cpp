#include "installer/core/walk_failure.h"

#include "platform/platform.h"

namespace installer {

uint32_t systemErrorOf(int platformError) {
  switch (platformError) {
    case platform::kOk: return 0;
    case platform::kErrNotFound: return 2;   // ERROR_FILE_NOT_FOUND
    case platform::kErrAccess: return 5;     // ERROR_ACCESS_DENIED
    case platform::kErrNoMemory: return 8;   // ERROR_NOT_ENOUGH_MEMORY
    case platform::kErrSharing: return 32;   // ERROR_SHARING_VIOLATION
    case platform::kErrExists: return 80;    // ERROR_FILE_EXISTS
    case platform::kErrInvalid: return 87;   // ERROR_INVALID_PARAMETER
    case platform::kErrDiskFull: return 112; // ERROR_DISK_FULL
    default: return 31;                      // ERROR_GEN_FAILURE
  }
}

void removeWorkFolder(const RunState& state) {
  // unicows.dll stays while the run has it loaded; the folder then stays with it.
  for (const char* name : {kWalkArchiveName, "filellist.zip", "filelist.txt", "unicows.dll"}) {
    platform::fileDelete(state.workFile(name).c_str());
  }
  platform::directoryRemove(state.workFolder.c_str());
}

}  // namespace installer
