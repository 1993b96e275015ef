// Reduces the resources of a program file (an .exe or .dll) to one language each, with
// the three resource-update entry points the installer took from unicows.dll.
#pragma once
#include <windows.h>
#include <stdint.h>

#include <string>

namespace installer {

// BeginUpdateResourceW, UpdateResourceW and EndUpdateResourceW, as found by name.
struct ResourceUpdateEntries {
  FARPROC beginUpdateResource;
  FARPROC updateResource;
  FARPROC endUpdateResource;
};

struct ResourceFilterOutcome {
  int result;            // a ResourceFilterResult (installer/core/resource_languages.h)
  uint32_t systemError;  // the system's code of the call that failed; 0 otherwise
};

// For every resource type and name of the file, keeps the language that
// keptLanguagePosition chooses for `preferredPrimary` and removes the others. The file
// is rewritten only when some resource has more than one language. A rewrite that fails
// leaves the file's bytes as they were: a copy waits beside it until the rewrite is done.
// The file's times and attributes are the caller's to keep (see installed_file_languages.h).
ResourceFilterOutcome filterResourceLanguages(const std::string& path, uint32_t preferredPrimary,
                                              const ResourceUpdateEntries& entries);

}  // namespace installer
