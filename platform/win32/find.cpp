// Directory search on Windows: FindFirstFileA in the system's own order, without
// "." and "..".
#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include "platform/platform.h"
#include "platform/win32/errors.h"

namespace platform {

struct Find {
  HANDLE handle;
};

namespace {

bool isDotEntry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

void copyEntry(const WIN32_FIND_DATAA& found, FindData* data) {
  // cFileName and name are both MAX_PATH long.
  memcpy(data->name, found.cFileName, sizeof data->name);
  data->name[sizeof data->name - 1] = '\0';
  data->attributes = found.dwFileAttributes;
  data->size = (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
  data->lastWrite.low = found.ftLastWriteTime.dwLowDateTime;
  data->lastWrite.high = found.ftLastWriteTime.dwHighDateTime;
}

// Moves on from `found` past "." and ".."; false at the end.
bool skipDotEntries(HANDLE handle, WIN32_FIND_DATAA* found) {
  while (isDotEntry(found->cFileName)) {
    if (!FindNextFileA(handle, found)) return false;
  }
  return true;
}

}  // namespace

int findFirst(const char* pattern, FindData* data, Find** out) {
  if (!out) return kErrInvalid;
  *out = nullptr;
  if (!pattern || !*pattern || !data) return kErrInvalid;
  // The ANSI call cannot take a longer pattern; Windows may answer "not found" for one.
  if (strlen(pattern) >= MAX_PATH) return kErrInvalid;
  WIN32_FIND_DATAA found;
  HANDLE handle = FindFirstFileA(pattern, &found);
  if (handle == INVALID_HANDLE_VALUE) return win32::fromLastError();
  Find* find = static_cast<Find*>(malloc(sizeof(Find)));
  if (!find) {
    FindClose(handle);
    return kErrNoMemory;
  }
  find->handle = handle;
  if (!skipDotEntries(handle, &found)) {
    findClose(find);
    return kErrNotFound;
  }
  copyEntry(found, data);
  *out = find;
  return kOk;
}

int findNext(Find* find, FindData* data) {
  if (!find || !data) return kErrInvalid;
  WIN32_FIND_DATAA found;
  if (!FindNextFileA(find->handle, &found)) return kErrNotFound;
  if (!skipDotEntries(find->handle, &found)) return kErrNotFound;
  copyEntry(found, data);
  return kOk;
}

void findClose(Find* find) {
  if (!find) return;
  FindClose(find->handle);
  free(find);
}

}  // namespace platform
