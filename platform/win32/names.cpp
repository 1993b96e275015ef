// Whole files and directories by name on Windows.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/errors.h"
#include "platform/win32/read_only.h"

namespace platform {

namespace {
// Win32 calls that return BOOL report failure as zero and leave the reason in the last error,
// which fromLastError turns into the platform's result codes.
int check(BOOL ok) { return ok ? kOk : win32::fromLastError(); }
// Null and empty paths are refused as kErrInvalid before any system call.
bool given(const char* path) { return path && *path; }
}  // namespace

int fileAttributes(const char* path, uint32_t* attributes) {
  if (!given(path) || !attributes) return kErrInvalid;
  // INVALID_FILE_ATTRIBUTES marks failure, a missing path included; the output is then left as it
  // was.
  DWORD value = GetFileAttributesA(path);
  if (value == INVALID_FILE_ATTRIBUTES) return win32::fromLastError();
  *attributes = value;
  return kOk;
}

int fileSetAttributes(const char* path, uint32_t attributes) {
  if (!given(path)) return kErrInvalid;
  return check(SetFileAttributesA(path, attributes));
}

int fileInfo(const char* path, uint64_t* size, FileTime* lastWriteUtc, uint32_t* attributes) {
  if (!given(path)) return kErrInvalid;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return win32::fromLastError();
  // The size arrives in two 32-bit halves: high 1 and low 5 give 4294967301 bytes.
  if (size) *size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  if (lastWriteUtc) {
    lastWriteUtc->low = data.ftLastWriteTime.dwLowDateTime;
    lastWriteUtc->high = data.ftLastWriteTime.dwHighDateTime;
  }
  if (attributes) *attributes = data.dwFileAttributes;
  return kOk;
}

int fileDelete(const char* path) {
  if (!given(path)) return kErrInvalid;
  // Checked first so that a read-only file gives kErrAccess even on a host whose delete would
  // succeed.
  if (win32::isReadOnlyFile(path)) return kErrAccess;
  return check(DeleteFileA(path));
}

int fileRename(const char* from, const char* to) {
  if (!given(from) || !given(to)) return kErrInvalid;
  return check(MoveFileA(from, to));
}

int fileReplace(const char* from, const char* to) {
  if (!given(from) || !given(to)) return kErrInvalid;
  if (win32::isReadOnlyFile(to)) return kErrAccess;
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING)) return kOk;
  // Only a system without MoveFileEx takes the fallback below; every other failure is returned as
  // it is.
  if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return win32::fromLastError();
  // Windows 9x has no MoveFileEx: the old file goes first (only if the new one is there).
  if (GetFileAttributesA(from) == INVALID_FILE_ATTRIBUTES) return win32::fromLastError();
  // A target that is already absent is not an error: the move then simply creates it.
  if (!DeleteFileA(to) && GetLastError() != ERROR_FILE_NOT_FOUND) return win32::fromLastError();
  return check(MoveFileA(from, to));
}

int fileCopy(const char* from, const char* to, bool failIfExists) {
  if (!given(from) || !given(to)) return kErrInvalid;
  // With failIfExists set the copy never overwrites, so only an overwriting copy needs the
  // read-only check.
  if (!failIfExists && win32::isReadOnlyFile(to)) return kErrAccess;
  return check(CopyFileA(from, to, failIfExists));
}

int directoryCreate(const char* path) {
  if (!given(path)) return kErrInvalid;
  return check(CreateDirectoryA(path, nullptr));
}

int directoryRemove(const char* path) {
  if (!given(path)) return kErrInvalid;
  return check(RemoveDirectoryA(path));
}

}  // namespace platform
