// The installation's language reduction of one installed program file: the resources of
// the other languages go, and the file keeps its times and its read-only attribute.
#pragma once
#include <stdint.h>

#include <string>

#include "installer/win32/resource_language_filter.h"

namespace installer {

struct InstalledFileFilterOutcome {
  int runResult;         // 0 done, else a LanguageFilterRunResult (installer/core/resource_languages.h)
  int textId;            // the installer text of the failure, formatted with the file's path; 0 when done
  uint32_t systemError;  // the failing call's code; 0 when none
  int filterResult;      // what the resource filter itself gave (a ResourceFilterResult)
};

// Reduces the file at `path` to the language of the installer language code (1 English,
// 5 French, ...). Its creation, access and last-write times and its read-only attribute
// are as they were before, also when the reduction fails.
InstalledFileFilterOutcome filterInstalledFileLanguages(const std::string& path, uint32_t languageCode,
                                                        const ResourceUpdateEntries& entries);

}  // namespace installer
