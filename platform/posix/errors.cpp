/*
 * Maps a Linux errno value to the PlatformError code the rest of the library returns. Missing
 * paths, denied access, sharing, existing names, full disks and bad arguments each form a group,
 * and any errno not listed becomes kErrOther.
 */
#include "platform/posix/errors.h"

#include <errno.h>

#include "platform/platform.h"

namespace platform {
namespace posix {

int fromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return kErrNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    // ENOTEMPTY counts as access denied; directoryRemove sends EEXIST here as ENOTEMPTY for the
    // same result.
    case ENOTEMPTY:
      return kErrAccess;
    case EBUSY:
      return kErrSharing;
    case EEXIST:
      return kErrExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case EINVAL:
    case EBADF:
    case ENAMETOOLONG:
      return kErrInvalid;
    case ENOMEM:
      return kErrNoMemory;
    default:
      return kErrOther;
  }
}

}  // namespace posix
}  // namespace platform
