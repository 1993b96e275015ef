// The times and the read-only attribute around the language reduction of a file.
#include "installer/win32/installed_file_languages.h"

#include <windows.h>

#include "installer/core/resource_languages.h"
#include "strings/installer_texts.h"

namespace installer {

namespace {

bool setFileTimes(const std::string& path, const WIN32_FILE_ATTRIBUTE_DATA& times) {
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool set = SetFileTime(file, &times.ftCreationTime, &times.ftLastAccessTime, &times.ftLastWriteTime) != 0;
  DWORD error = GetLastError();
  CloseHandle(file);
  SetLastError(error);
  return set;
}

bool setReadOnly(const std::string& path, bool readOnly) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_NORMAL);
  if (readOnly) attributes |= FILE_ATTRIBUTE_READONLY;
  return SetFileAttributesA(path.c_str(), attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL) != 0;
}

}  // namespace

InstalledFileFilterOutcome filterInstalledFileLanguages(const std::string& path, uint32_t languageCode,
                                                        const ResourceUpdateEntries& entries) {
  WIN32_FILE_ATTRIBUTE_DATA before;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &before))
    return {kLanguageFilterCannotReadTimes, kInstallerTextCannotRead, GetLastError(), 0};
  bool readOnly = (before.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  // A read-only file cannot be rewritten; when clearing fails the rewrite reports it.
  if (readOnly) setReadOnly(path, false);

  ResourceFilterOutcome filtered = filterResourceLanguages(path, preferredPrimaryLanguage(languageCode), entries);

  // Put back in every case: a failed rewrite leaves the file's bytes as they were, and
  // its times and attribute must not tell otherwise.
  bool restored = true;
  uint32_t restoreError = 0;
  if (!setFileTimes(path, before)) {
    restored = false;
    restoreError = GetLastError();
  }
  if (readOnly && !setReadOnly(path, true) && restored) {
    restored = false;
    restoreError = GetLastError();
  }

  if (filtered.result < 0)
    return {kLanguageFilterFailed, kInstallerTextCannotWrite, filtered.systemError, filtered.result};
  if (!restored) return {kLanguageFilterCannotRestore, kInstallerTextCannotWrite, restoreError, filtered.result};
  return {0, 0, 0, filtered.result};
}

}  // namespace installer
