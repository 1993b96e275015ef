// Where things are on Windows.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/errors.h"

namespace platform {

namespace {

// The A functions return the length written, or the size needed when the buffer
// is too small, or 0 on failure.
int finish(DWORD length, char* out, size_t outSize) {
  if (length == 0) {
    int result = win32::fromLastError();
    out[0] = '\0';
    return result == kOk ? kErrOther : result;
  }
  if (length >= outSize) {
    out[0] = '\0';
    return kErrInvalid;
  }
  return kOk;
}

DWORD sizeOf(size_t outSize) { return outSize > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(outSize); }

}  // namespace

int fullPath(const char* path, char* out, size_t outSize) {
  if (!out || outSize == 0) return kErrInvalid;
  if (!path || !*path) {
    out[0] = '\0';
    return kErrInvalid;
  }
  SetLastError(NO_ERROR);
  return finish(GetFullPathNameA(path, sizeOf(outSize), out, nullptr), out, outSize);
}

int modulePath(char* out, size_t outSize) {
  if (!out || outSize == 0) return kErrInvalid;
  SetLastError(NO_ERROR);
  // A truncated name gives the buffer's size (XP leaves it unterminated).
  return finish(GetModuleFileNameA(nullptr, out, sizeOf(outSize)), out, outSize);
}

int temporaryDirectory(char* out, size_t outSize) {
  if (!out || outSize == 0) return kErrInvalid;
  SetLastError(NO_ERROR);
  return finish(GetTempPathA(sizeOf(outSize), out), out, outSize);
}

int windowsDirectory(char* out, size_t outSize) {
  if (!out || outSize == 0) return kErrInvalid;
  SetLastError(NO_ERROR);
  UINT size = outSize > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<UINT>(outSize);
  return finish(GetWindowsDirectoryA(out, size), out, outSize);
}

uint32_t currentThreadId() { return GetCurrentThreadId(); }

int userLanguage() {
  // GetUserDefaultUILanguage exists from Windows 2000 on; before, the user's
  // locale is the best guess.
  typedef LANGID(WINAPI * UiLanguage)();
  UiLanguage uiLanguage = reinterpret_cast<UiLanguage>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetUserDefaultUILanguage")));
  LANGID language = uiLanguage ? uiLanguage() : GetUserDefaultLangID();
  return PRIMARYLANGID(language) == LANG_FRENCH ? 12 : 9;
}

}  // namespace platform
