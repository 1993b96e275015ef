// The running system on Windows.
#include <windows.h>
#include <shlobj.h>

#include "platform/platform.h"

namespace platform {

int systemVersion(SystemVersion* out) {
  if (!out) return kErrInvalid;
  OSVERSIONINFOA info;
  ZeroMemory(&info, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(&info)) return kErrOther;
  *out = SystemVersion{info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion};
  return kOk;
}

uint32_t userDefaultLocale() { return GetUserDefaultLCID(); }

int programFilesDirectory(char* out, size_t outSize) {
  if (!out || outSize == 0) return kErrInvalid;
  // The shell writes up to MAX_PATH characters: never into a smaller buffer.
  char folder[MAX_PATH + 1] = "";
  if (!SHGetSpecialFolderPathA(nullptr, folder, CSIDL_PROGRAM_FILES, FALSE)) folder[0] = '\0';
  size_t length = strlen(folder);
  if (length >= outSize) {
    out[0] = '\0';
    return kErrInvalid;
  }
  memcpy(out, folder, length + 1);
  return kOk;
}

}  // namespace platform
