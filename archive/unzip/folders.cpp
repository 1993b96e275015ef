#include "archive/unzip/folders.h"

#include <string.h>

#include "archive/common/path_text.h"
#include "platform/path_shape.h"
#include "platform/platform.h"

namespace unzip {
namespace {

// Where the first folder that may be created begins: after "X:\" or after
// "\\server\share\" (those exist or not, they are never created).
size_t rootLength(const char* path) {
  switch (platform::pathShape(path)) {
    case platform::PathShape::kDrive: return 3;
    case platform::PathShape::kDriveRelative: return 2;
    case platform::PathShape::kRooted: return 1;
    case platform::PathShape::kRelative: return 0;
    case platform::PathShape::kUnc: break;
  }
  size_t i = 2;
  for (int separators = 0; path[i]; ++i)
    if (path[i] == '\\' && ++separators == 2) return i + 1;
  return i;
}

bool exists(int result) { return result == 0 || result == platform::kErrExists; }

}  // namespace

int ensureFolders(const char* targetPath, char* knownFolder, size_t knownSize) {
  char folder[platform::kMaxPath];
  const char* last = strrchr(targetPath, '\\');
  if (!last) return 0;
  size_t length = static_cast<size_t>(last - targetPath);
  if (length >= sizeof folder) return platform::kErrInvalid;
  memcpy(folder, targetPath, length);
  folder[length] = '\0';
  const size_t root = rootLength(folder);
  if (length <= root || archive::equalNoCase(folder, knownFolder)) return 0;

  // The deepest folder first: when it exists (the usual case), one call suffices.
  int result = platform::directoryCreate(folder);
  if (!exists(result)) {
    for (size_t i = root; i <= length; ++i) {
      if (folder[i] != '\\' && folder[i] != '\0') continue;
      const char saved = folder[i];
      folder[i] = '\0';
      result = platform::directoryCreate(folder);
      folder[i] = saved;
      if (!exists(result)) return result;
    }
  }
  archive::copyText(folder, knownFolder, knownSize);
  return 0;
}

}  // namespace unzip
