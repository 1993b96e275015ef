#include "archive/unzip/folders.h"

#include <string.h>

#include "archive/common/path_text.h"
#include "platform/platform.h"

namespace unzip {
namespace {

// Where the first folder that may be created begins: after "X:\" or after
// "\\server\share\" (those exist or not, they are never created).
size_t rootLength(const char* path) {
  if (path[0] && path[1] == ':') return path[2] == '\\' ? 3 : 2;
  if (path[0] == '\\' && path[1] == '\\') {
    size_t i = 2;
    for (int separators = 0; path[i]; ++i)
      if (path[i] == '\\' && ++separators == 2) return i + 1;
    return i;
  }
  return path[0] == '\\' ? 1 : 0;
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
