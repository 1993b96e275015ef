// FILETIMEs on Windows: the system's own conversions (they apply the current bias).
#include <windows.h>

#include "platform/platform.h"

namespace platform {

namespace {
// FileTime and FILETIME hold the same 100-ns count split into low and high 32-bit halves, so
// converting just copies the halves across.
FILETIME toWindows(FileTime time) {
  FILETIME result;
  result.dwLowDateTime = time.low;
  result.dwHighDateTime = time.high;
  return result;
}
FileTime fromWindows(const FILETIME& time) { return FileTime{time.dwLowDateTime, time.dwHighDateTime}; }
}  // namespace

FileTime toLocalFileTime(FileTime utc) {
  FILETIME in = toWindows(utc), out;
  // When the system refuses the conversion, the time comes back as given, with no error reported.
  if (!FileTimeToLocalFileTime(&in, &out)) return utc;
  return fromWindows(out);
}

FileTime toUtcFileTime(FileTime local) {
  FILETIME in = toWindows(local), out;
  if (!LocalFileTimeToFileTime(&in, &out)) return local;
  return fromWindows(out);
}

FileTime currentFileTime() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return fromWindows(now);
}

}  // namespace platform
