/*
 * Folds Windows error codes into the library's few error kinds, so that callers test one kind
 * rather than many system codes; any code not listed becomes kErrOther.
 */
#include "platform/win32/errors.h"

#include <windows.h>

#include "platform/platform.h"

namespace platform {
namespace win32 {

// A non-empty directory and the current directory count as refused access. A bad handle or a
// negative seek counts as invalid input, the same as a bad name.
int fromError(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_NO_MORE_FILES:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NOT_READY:
      return kErrNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_CURRENT_DIRECTORY:
      return kErrAccess;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return kErrSharing;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return kErrExists;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return kErrDiskFull;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_HANDLE:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_NEGATIVE_SEEK:
      return kErrInvalid;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return kErrNoMemory;
    default:
      return kErrOther;
  }
}

// GetLastError is read at once, so this must run right after the failing call, before any other
// call that can change it.
int fromLastError() { return fromError(GetLastError()); }

}  // namespace win32
}  // namespace platform
