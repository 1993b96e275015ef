// What a path names on Windows: the volume and file index it reaches, and its final
// path with junctions and symbolic links followed (GetFinalPathNameByHandleA, which
// Windows has from Vista on, looked up at run time).
#include <windows.h>

#include <string.h>

#include "platform/platform.h"
#include "platform/win32/errors.h"

namespace platform {

namespace {

// A handle on a file or directory that asks for no access, so that it opens whatever
// other programs hold. ANSI paths stop at MAX_PATH.
HANDLE openForQuery(const char* path) {
  if (strlen(path) >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

typedef DWORD(WINAPI* FinalPathFunction)(HANDLE, LPSTR, DWORD, DWORD);

FinalPathFunction finalPathFunction() {
  static FinalPathFunction function = reinterpret_cast<FinalPathFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA")));
  return function;
}

// The final path of an existing file or directory, without the "\\?\" prefix.
bool finalPathOf(const char* path, char* out, size_t outSize) {
  FinalPathFunction function = finalPathFunction();
  if (!function) return false;
  HANDLE handle = openForQuery(path);
  if (handle == INVALID_HANDLE_VALUE) return false;
  char buffer[MAX_PATH * 4];
  const DWORD length = function(handle, buffer, sizeof buffer, 0);
  CloseHandle(handle);
  if (length == 0 || length >= sizeof buffer) return false;
  const char* text = buffer;
  char unc[sizeof buffer];
  if (strncmp(text, "\\\\?\\UNC\\", 8) == 0) {
    unc[0] = '\\';
    strcpy(unc + 1, text + 7);
    text = unc;
  } else if (strncmp(text, "\\\\?\\", 4) == 0) {
    text += 4;
  }
  if (strlen(text) >= outSize) return false;
  strcpy(out, text);
  return true;
}

}  // namespace

int fileIdentity(const char* path, FileIdentity* out) {
  if (!path || !*path || !out) return kErrInvalid;
  HANDLE handle = openForQuery(path);
  if (handle == INVALID_HANDLE_VALUE) return win32::fromLastError();
  BY_HANDLE_FILE_INFORMATION info;
  const BOOL ok = GetFileInformationByHandle(handle, &info);
  const DWORD error = GetLastError();
  CloseHandle(handle);
  if (!ok) return win32::fromError(error);
  out->volume = info.dwVolumeSerialNumber;
  out->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return kOk;
}

int finalPath(const char* path, char* out, size_t outSize) {
  if (out && outSize) out[0] = '\0';
  if (!path || !*path || !out || !outSize) return kErrInvalid;
  char full[MAX_PATH * 4];
  char* filePart = nullptr;
  const DWORD length = GetFullPathNameA(path, sizeof full, full, &filePart);
  if (length == 0) return win32::fromLastError();
  if (length >= sizeof full) return kErrInvalid;
  // The longest existing part is resolved; what does not exist yet stays as written.
  char head[sizeof full];
  strcpy(head, full);
  size_t end = strlen(head);
  while (end > 3 && head[end - 1] == '\\') head[--end] = '\0';
  char resolved[sizeof full];
  for (;;) {
    if (finalPathOf(head, resolved, sizeof resolved)) {
      const size_t kept = strlen(resolved);
      const char* rest = full + strlen(head);
      if (kept > 0 && resolved[kept - 1] == '\\' && *rest == '\\') ++rest;
      if (kept + strlen(rest) >= outSize) return kErrInvalid;
      strcpy(out, resolved);
      strcat(out, rest);
      return kOk;
    }
    char* cut = strrchr(head, '\\');
    if (!cut || cut - head < 3) break;
    *cut = '\0';
  }
  if (strlen(full) >= outSize) return kErrInvalid;
  strcpy(out, full);
  return kOk;
}

}  // namespace platform
