// The placeholders of the file list's paths: "<InstallDir>" stands for the folder the
// user installs into and "<ProgramFiles>" for the system's program files folder.
#pragma once
#include <stddef.h>

#include "platform/platform.h"

namespace installer {

struct PlaceholderValues {
  const char* installDirectory;
  const char* programFiles;
};

// Replaces every "<InstallDir>" of the path, then every "<ProgramFiles>" (those the
// install directory brought in included); a backslash follows each replacement unless
// the path goes on with "/" or "\" or the replacement already ends with one. Every "/"
// becomes "\". False, with an empty out, when the result does not fit in kMaxPath - 1
// characters (or in out).
bool expandPlaceholders(const char* path, const PlaceholderValues& values, char* out, size_t outSize);
template <size_t N>
bool expandPlaceholders(const char* path, const PlaceholderValues& values, char (&out)[N]) {
  return expandPlaceholders(path, values, out, N);
}

// The program files folder as the installer uses it: the system's, or
// "c:\Program Files" when it names none; without a final backslash.
void programFilesFolder(char (&out)[platform::kMaxPath]);

}  // namespace installer
